#include "engine/core/Xml.h"
#include "engine/core/Buffer.h"
#include "engine/core/DiskFile.h"
#include "engine/core/File.h"
#include "engine/core/FileStdio.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

/*  The text dialect of engine XML files.

    Elements with double-quoted or bare argument values, character data, CDATA sections,
    comments, processing instructions and declarations (skipped), twelve entities on reading
    and five on writing, and an element named "br" that needs no close tag. Names with colons
    are ordinary names; bytes outside ASCII pass through unchanged.

    Character data begins where an element's content begins, or after the last child, CDATA
    section or comment before it, and runs to the element's own close tag: markup met after
    the start of the text stays part of it and is decoded with it.
*/

namespace kvn
{
    namespace
    {
        constexpr const char* xmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        constexpr const char* packedMagic = "xml0";
        constexpr int packedMagicSize = 4;

        enum CharClass : unsigned char
        {
            blank = 1,      // " \t\n\r"
            nameEnd = 2,    // "<>/= \t\n\r" and the end of the text
            argsEnd = 4     // "<>/=" and the end of the text
        };

        struct CharTable
        {
            unsigned char classes[256] = {};

            constexpr CharTable()
            {
                for (const char c : { ' ', '\t', '\n', '\r' })
                    classes[(unsigned char) c] |= blank | nameEnd;

                for (const char c : { '<', '>', '/', '=' })
                    classes[(unsigned char) c] |= nameEnd | argsEnd;

                classes[0] |= nameEnd | argsEnd;
            }
        };

        constexpr CharTable charTable;

        inline bool is (char c, CharClass k) noexcept      { return (charTable.classes[(unsigned char) c] & k) != 0; }

        inline const char* skipBlanks (const char* p) noexcept
        {
            while (is (*p, blank))
                ++p;

            return p;
        }

        inline bool startsWith (const char* p, const char* prefix) noexcept
        {
            return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
        }

        struct Entity
        {
            const char* name;   // the text after "&", semicolon included
            int length;
            char character;
        };

        constexpr Entity entities[] = {
            { "lt;", 3, '<' },    { "gt;", 3, '>' },    { "amp;", 4, '&' },   { "nbsp;", 5, ' ' },
            { "quot;", 5, '"' },  { "apos;", 5, '\'' }, { "#34;", 4, '"' },   { "#38;", 4, '&' },
            { "#39;", 4, '\'' },  { "#60;", 4, '<' },   { "#62;", 4, '>' },   { "#160;", 5, ' ' }
        };

        /** Decodes the bytes [begin, end) into out, replacing its text. */
        void decodeInto (Str& out, const char* begin, const char* end)
        {
            const char* amp = static_cast<const char*> (std::memchr (begin, '&', (size_t) (end - begin)));

            if (amp == nullptr)
            {
                out.copy (begin, (int) (end - begin));
                return;
            }

            out.copy (begin, (int) (amp - begin));
            const char* p = amp;

            while (p < end)
            {
                if (*p != '&')
                {
                    const char* run = p;

                    while (p < end && *p != '&')
                        ++p;

                    out.append (run, (int) (p - run));
                    continue;
                }

                ++p;
                const auto left = end - p;
                bool named = false;

                for (const Entity& entity : entities)
                {
                    if (left >= entity.length && std::memcmp (p, entity.name, (size_t) entity.length) == 0)
                    {
                        out.append (entity.character);
                        p += entity.length;
                        named = true;
                        break;
                    }
                }

                // Any other "&" is dropped and the character after it taken as it stands;
                // an "&" at the very end gives nothing.
                if (! named && p < end)
                    out.append (*p++);
            }
        }

        /** Appends text with its five special characters written as entities. */
        void appendEncoded (Str& out, const Str& text)
        {
            const char* p = text.get();
            const char* end = p + text.size();

            while (p < end)
            {
                const char* run = p;

                while (p < end && *p != '"' && *p != '&' && *p != '\'' && *p != '<' && *p != '>')
                    ++p;

                if (p > run)
                    out.append (run, (int) (p - run));

                if (p == end)
                    break;

                switch (*p++)
                {
                    case '"':   out.append ("&quot;", 6); break;
                    case '&':   out.append ("&amp;", 5); break;
                    case '\'':  out.append ("&apos;", 6); break;
                    case '<':   out.append ("&lt;", 4); break;
                    default:    out.append ("&gt;", 4); break;
                }
            }
        }

        void appendTabs (Str& out, int depth)
        {
            for (int i = 0; i < depth; ++i)
                out.append ('\t');
        }

        // Writes bytes to a sibling temporary file and renames it over path, so that a failed
        // write never destroys the previous file. 1 on success.
        int writeDiskFileAtomically (const char* path, const void* bytes, std::size_t size)
        {
            static std::atomic<unsigned> counter { 0 };

            for (int attempt = 0; attempt < 16; ++attempt)
            {
                StrStack<256> temporary;
                temporary.printf ("%s.tmp-%d-%u", path, (int) ::getpid(), counter.fetch_add (1));

                // "x": created exclusively, so an existing file or link of that name is never followed.
                std::unique_ptr<FileStdio> file (FileStdio::open (temporary.get(), "wbx"));

                if (file == nullptr)
                {
                    if (isFile (temporary.get()) != 0)
                        continue;

                    return 0;
                }

                const bool written = (size == 0 || file->write (bytes, size, 1) == 1) && file->flush() >= 0;
                file.reset();

                // The new file keeps the permissions of the one it replaces.
                struct stat previous;

                if (written && ::stat (path, &previous) == 0)
                    ::chmod (temporary.get(), previous.st_mode & 07777);

                if (written && rename (temporary.get(), path) != 0)
                    return 1;

                remove (temporary.get());
                return 0;
            }

            return 0;
        }

        int writeWholeFile (const char* path, const void* bytes, std::size_t size)
        {
            FileSystem* fileSystem = FileSystem::getCurrent();

            if (fileSystem == nullptr)
                return writeDiskFileAtomically (path, bytes, size);

            std::unique_ptr<FileInterface> file (fileSystem->getFile (path, "wb"));

            if (file == nullptr)
                return 0;

            return (size == 0 || file->write (bytes, size, 1) == 1) && file->flush() >= 0 ? 1 : 0;
        }
    }

    //==============================================================================
    /** The recursive-descent reader behind parse() and load(). */
    class Xml::Parser
    {
    public:
        /** Reads a double-quoted or bare string after blanks; [begin, end) is its raw text.
            Returns the position after it and the blanks that follow. */
        static const char* scanString (const char* p, const char*& begin, const char*& end)
        {
            p = skipBlanks (p);

            if (*p == '"')
            {
                begin = ++p;
                const char* quote = std::strchr (p, '"');

                if (quote == nullptr)
                    throw_error ("Xml::read_string(): unfinished quoted string \"%s\"\n", begin);

                end = quote;
                p = quote + 1;
            }
            else
            {
                begin = p;

                while (! is (*p, nameEnd))
                    ++p;

                end = p;
            }

            return skipBlanks (p);
        }

        static const char* readArgs (const char* p, ArgList& list)
        {
            list.clear();
            p = skipBlanks (p);

            while (! is (*p, argsEnd))
            {
                const char* begin;
                const char* end;
                Arg arg;

                p = scanString (p, begin, end);
                decodeInto (arg.name, begin, end);

                if (*p == '=')
                {
                    p = scanString (p + 1, begin, end);
                    decodeInto (arg.value, begin, end);
                }

                for (const Arg& existing : list)
                    if (existing.name == arg.name)
                        Log::warning ("Xml::read_args(): \"%s\" argument is already defined with \"%s\" value\n",
                                      arg.name.get(), existing.value.get());

                if (list.size() >= maxArgs)
                    throw_error ("Xml::read_args(): too many arguments\n");

                list.append (std::move (arg));
            }

            return p;
        }

        static const char* skipComments (const char* p)
        {
            for (;;)
            {
                p = skipBlanks (p);

                if (p[0] != '<')
                    return p;

                if (p[1] == '?')
                {
                    const char* close = std::strstr (p + 2, "?>");

                    if (close == nullptr)
                        return p + std::strlen (p);

                    p = close + 2;
                    continue;
                }

                if (p[1] != '!' || startsWith (p + 2, "[CDATA["))
                    return p;

                if (p[2] == '-' && p[3] == '-')
                {
                    const char* close = std::strstr (p + 4, "-->");

                    if (close == nullptr)
                        return p + std::strlen (p);

                    p = close + 3;
                    continue;
                }

                // A declaration ends at the ">" that balances its "<" ones.
                int count = 0;
                const char* q = p + 2;

                for (; *q != 0; ++q)
                {
                    if (*q == '<')
                        ++count;
                    else if (*q == '>' && --count == -1)
                        break;
                }

                if (*q == 0)
                    throw_error ("Xml::skip_comments(): bad count of '<' and '>' symbols\n");

                p = q + 1;
            }
        }

        static const char* parseElement (Xml& node, const char* p, int depth)
        {
            p = skipComments (p);

            if (*p == 0)
                return p;

            if (*p != '<')
                throw_error ("Xml::do_parse(): unknown xml token '%c'\n", *p);

            const char* begin;
            const char* end;
            p = scanString (p + 1, begin, end);
            decodeInto (node.name, begin, end);
            p = readArgs (p, node.args);

            if (p[0] == '/' && p[1] == '>')
                return skipComments (p + 2);

            if (*p != '>')
                throw_error ("Xml::do_parse(): unfinished xml header in \"%s\" node\n", node.name.get());

            ++p;

            if (node.name == "br")
                return skipComments (p);

            return parseContent (node, p, depth);
        }

    private:
        [[noreturn]] static void throwNoCloseTag (const Xml& node)
        {
            throw_error ("Xml::do_parse(): can't find close tag \"</%s>\"\n", node.name.get());
        }

        static const char* parseContent (Xml& node, const char* p, int depth)
        {
            Str closeName;

            for (;;)
            {
                const char c = *p;

                if (c == 0)
                    throwNoCloseTag (node);

                if (c == '<')
                {
                    if (p[1] == '/')
                    {
                        const char* begin;
                        const char* end;
                        const char* q = scanString (p + 2, begin, end);
                        decodeInto (closeName, begin, end);

                        if (closeName != node.name)
                            throw_error ("Xml::do_parse(): bad xml close tag \"</%s>\" must be \"</%s>\"\n",
                                         closeName.get(), node.name.get());

                        if (*q != '>')
                            throw_error ("Xml::do_parse(): bad xml close tag \"</%s%c\"\n", node.name.get(), *q);

                        return q + 1;
                    }

                    if (startsWith (p, "<![CDATA["))
                    {
                        const char* text = p + 9;
                        const char* close = std::strstr (text, "]]>");

                        if (close == nullptr)
                            throwNoCloseTag (node);

                        node.data.copy (text, (int) (close - text));
                        node.flags |= rawDataFlag;
                        p = close + 3;
                        continue;
                    }

                    if (p[1] == '!')
                    {
                        p = skipComments (p);
                        continue;
                    }

                    p = parseChild (node, p, depth);
                    continue;
                }

                if (c == '>')
                    throw_error ("Xml::do_parse(): unknown xml token '%c'\n", c);

                const char* next = skipComments (p);

                if (*next == 0)
                    throwNoCloseTag (node);

                if (*next == '<' || *next == '>')
                {
                    p = next;
                    continue;
                }

                return parseText (node, p, closeName);
            }
        }

        static const char* parseChild (Xml& node, const char* p, int depth)
        {
            if (depth >= maxDepth)
                throw_error ("Xml::do_parse(): too deep nesting in \"%s\" node\n", node.name.get());

            std::unique_ptr<Xml> child (new Xml());
            p = parseElement (*child, p, depth + 1);
            child->parent = &node;
            node.childs.append (child.get());
            child.release();
            return p;
        }

        // Character data runs to the first "</" whose name, decoded, is the node's own.
        static const char* parseText (Xml& node, const char* text, Str& closeName)
        {
            const char* p = text;

            for (;;)
            {
                const char* lt = std::strchr (p, '<');

                while (lt != nullptr && lt[1] != '/')
                    lt = std::strchr (lt + 1, '<');

                if (lt == nullptr)
                    throwNoCloseTag (node);

                const char* begin;
                const char* end;
                const char* q = scanString (lt + 2, begin, end);

                if (*q == '>')
                {
                    decodeInto (closeName, begin, end);

                    if (closeName == node.name)
                    {
                        decodeInto (node.data, text, lt);
                        return q + 1;
                    }
                }

                p = lt + 1;
            }
        }
    };

    //==============================================================================
    void Xml::throw_error (const char* format, ...)
    {
        ParseError error;
        va_list args;
        va_start (args, format);
        error.text.vprintf (format, args);
        va_end (args);
        throw error;
    }

    int Xml::read_string (const char* text, Str& out)
    {
        const char* begin;
        const char* end;
        const char* p = Parser::scanString (text, begin, end);
        out.copy (begin, (int) (end - begin));
        return (int) (p - text);
    }

    int Xml::read_args (const char* text, ArgList& list)
    {
        list.clear();

        if (text == nullptr)
            return 0;

        return (int) (Parser::readArgs (text, list) - text);
    }

    int Xml::readArgsLogged (const char* text, ArgList& list)
    {
        try
        {
            return read_args (text, list);
        }
        catch (const ParseError& e)
        {
            Log::error ("%s", e.text.get());
            return 0;
        }
    }

    int Xml::skip_comments (const char* text)
    {
        return (int) (Parser::skipComments (text) - text);
    }

    int Xml::do_parse (const char* text, int depth)
    {
        return (int) (Parser::parseElement (*this, text, depth) - text);
    }

    int Xml::parse (const char* text)
    {
        if (text == nullptr)
            return 1;

        try
        {
            do_parse (text, 1);
            return 1;
        }
        catch (const ParseError& e)
        {
            Log::error ("%s", e.text.get());
            return 0;
        }
    }

    //==============================================================================
    void Xml::writeOpenTag (Str& out) const
    {
        flags |= dataReadFlag;
        out.append ('<');
        appendEncoded (out, name);

        for (const Arg& arg : args)
        {
            arg.used |= 1;
            out.append (' ');

            if (arg.name.find (' ') >= 0)
            {
                out.append ('"');
                appendEncoded (out, arg.name);
                out.append ('"');
            }
            else
            {
                appendEncoded (out, arg.name);
            }

            out.append ("=\"", 2);
            appendEncoded (out, arg.value);
            out.append ('"');
        }
    }

    void Xml::write_formatted (Str& out, int depth) const
    {
        appendTabs (out, depth);
        writeOpenTag (out);

        if (! childs.isEmpty())
        {
            out.append (">\n", 2);

            for (const Xml* child : childs)
                child->write_formatted (out, depth + 1);

            appendTabs (out, depth);
            out.append ("</", 2);
            appendEncoded (out, name);
            out.append (">\n", 2);
        }
        else if (! data.isEmpty())
        {
            if (isRawData())
            {
                out.append ("><![CDATA[", 10);
                out.append (data);
                out.append ("]]></", 5);
            }
            else
            {
                out.append ('>');
                appendEncoded (out, data);
                out.append ("</", 2);
            }

            appendEncoded (out, name);
            out.append (">\n", 2);
        }
        else
        {
            out.append (name[0] == '!' ? ">\n" : "/>\n");
        }
    }

    void Xml::write_compact (Str& out) const
    {
        writeOpenTag (out);

        if (! childs.isEmpty())
        {
            out.append ('>');

            for (const Xml* child : childs)
                child->write_compact (out);

            out.append ("</", 2);
            appendEncoded (out, name);
            out.append ('>');
        }
        else if (! data.isEmpty())
        {
            if (isRawData())
            {
                out.append ("><![CDATA[", 10);
                out.append (data);
                out.append ("]]></", 5);
            }
            else
            {
                out.append ('>');
                appendEncoded (out, data);
                out.append ("</", 2);
            }

            appendEncoded (out, name);
            out.append ('>');
        }
        else
        {
            out.append (name[0] == '!' ? ">" : "/>");
        }
    }

    StrStack<256> Xml::getSubTree (const char* path) const
    {
        return getInnerText (path, false);
    }

    StrStack<256> Xml::getFormattedSubTree (const char* path) const
    {
        return getInnerText (path, true);
    }

    StrStack<256> Xml::getInnerText (const char* path, bool formatted) const
    {
        StrStack<256> text;

        if (path == nullptr)
        {
            if (formatted)
                write_formatted (text, 0);
            else
                write_compact (text);

            return text;
        }

        const Xml* node = find (path);

        if (node == nullptr)
        {
            Log::error (formatted ? "Xml::getFormattedSubTree(): can't find \"%s\" xml path\n"
                                  : "Xml::getSubTree(): can't find \"%s\" xml path\n", path);
            return text;
        }

        for (const Xml* child : node->childs)
        {
            if (formatted)
                child->write_formatted (text, 0);
            else
                child->write_compact (text);
        }

        if (! node->data.isEmpty())
        {
            text.append (node->data);
            node->flags |= dataReadFlag;
        }

        return text;
    }

    //==============================================================================
    int Xml::save (const char* path, int packed) const
    {
        int result = 0;

        if (packed != 0)
        {
            Buffer bytes;

            if (savePacked (bytes) != 0)
                result = writeWholeFile (path, bytes.getData(), (std::size_t) bytes.getSize());
        }
        else
        {
            Str text;
            text.append (xmlDeclaration);
            write_formatted (text, 0);
            result = writeWholeFile (path, text.get(), (std::size_t) text.size());
        }

        if (result == 0)
            Log::error ("Xml::save(): can't create \"%s\" file\n", path);

        return result;
    }

    int Xml::load (const char* path)
    {
        clear();

        File_t file;

        if (path == nullptr || file.open (path, "rb") == 0)
        {
            Log::error ("Xml::load(): can't open \"%s\" file\n", path);
            return 0;
        }

        FileInterface* input = file.getFile();
        const std::int64_t size = input->getSize();

        // Whole files are read into memory; no engine XML file comes near this.
        if (size < 0 || size >= INT_MAX)
        {
            Log::error ("Xml::load(): can't load \"%s\" file\n", path);
            return 0;
        }

        std::unique_ptr<char[]> text (new char[(std::size_t) size + 1]);
        std::memset (text.get(), 0, (std::size_t) size + 1);
        input->seekSet (0);
        const std::size_t got = size > 0 ? input->read (text.get(), 1, (std::size_t) size) : 0;
        file.close();

        try
        {
            if (got >= (std::size_t) packedMagicSize && std::memcmp (text.get(), packedMagic, packedMagicSize) == 0)
            {
                loadPacked (reinterpret_cast<const unsigned char*> (text.get()) + packedMagicSize,
                            (std::int64_t) got - packedMagicSize);
                return 1;
            }

            const char* start = text.get();

            if (startsWith (start, "\xEF\xBB\xBF"))
                start += 3;

            do_parse (start, 1);
            return 1;
        }
        catch (const ParseError& e)
        {
            Log::error ("%sXml::load(): can't load \"%s\" file\n", e.text.get(), path);
        }
        catch (const char* message)
        {
            Log::error ("%sXml::load(): can't load \"%s\" file\n", message, path);
        }

        return 0;
    }
}
