#include "engine/core/Buffer.h"
#include "engine/core/Log.h"
#include "engine/core/Xml.h"
#include "engine/core/XmlDictionary.h"

#include <algorithm>
#include <cstring>
#include <memory>

/*  The packed file form, after the 4-byte magic "xml0":

        element-name table, argument-name table, argument-value table
            each a 32-bit count and that many strings (32-bit length L, then L bytes: the text
            and its zero byte)
        the root's node record:
            name index, 16-bit argument count, per argument a name index and a value index,
            8-bit data kind (0 none, 1 text, 2 raw, read as text when other), the data string
            when the kind is not 0, 16-bit child count, the children's records

    Integers are little-endian. An index takes 1 byte when its table holds at most 255 entries,
    2 bytes up to 65535 entries, else 4 bytes.

    The reader trusts nothing in the file: every count is bounded by the bytes that are left,
    every index is checked against its table, the nesting is limited, the bytes the tree may
    copy out of the tables are bounded, and a file that ends early fails instead of loading
    as a shorter tree.
*/

namespace kvn
{
    namespace
    {
        constexpr int maxOneByteIndexEntries = 255;
        constexpr int maxTwoByteIndexEntries = 65535;

        // Smallest records: a string is its length and a zero byte; a node has at least a
        // name index, the argument count, the data kind and the child count.
        constexpr std::int64_t minStringRecordSize = 5;
        constexpr std::int64_t nodeRecordFixedSize = 2 + 1 + 2;

        // The table strings that a tree repeats may not grow the file by more than this.
        constexpr std::int64_t maxExpansion = 256;
        constexpr std::int64_t minExpansionBudget = 16 * 1024 * 1024;

        constexpr const char* stringError = "Stream::readString(): can't read string\n";

        int indexWidth (int entries) noexcept
        {
            if (entries <= maxOneByteIndexEntries)
                return 1;

            return entries <= maxTwoByteIndexEntries ? 2 : 4;
        }

        void writeUnsigned (Buffer& stream, std::uint32_t value, int width)
        {
            unsigned char bytes[4];

            for (int i = 0; i < width; ++i)
                bytes[i] = (unsigned char) (value >> (8 * i));

            stream.write (bytes, 1, (std::size_t) width);
        }

        void writeString (Buffer& stream, const Str& text)
        {
            const auto length = (std::uint32_t) std::strlen (text.get());
            writeUnsigned (stream, length + 1, 4);
            stream.write (text.get(), 1, (std::size_t) length + 1);
        }

        void addUnique (Vector<Str>& table, Map<Str, int>& index, const Str& text)
        {
            auto* node = index.insert (text);

            if (node->value == 0)
            {
                table.append (text);
                node->value = table.size();   // stored one above the index, so 0 means new
            }
        }

        int lookup (const Map<Str, int>& index, const Str& text) noexcept
        {
            return index.find (text)->value - 1;
        }

        bool hasTooManyChilds (const Xml& node)
        {
            if (node.getNumChilds() > Xml::maxPackedChilds)
            {
                Log::error ("Xml::save(): too many childs in \"%s\" node\n", node.getName().get());
                return true;
            }

            for (int i = 0; i < node.getNumChilds(); ++i)
                if (hasTooManyChilds (*node.getChild (i)))
                    return true;

            return false;
        }
    }

    //==============================================================================
    /** Bounds-checked reading of the packed records from memory. */
    class Xml::PackedReader
    {
    public:
        PackedReader (const unsigned char* bytes, std::int64_t size) noexcept
            : position (bytes), end (bytes + size), budget (std::max (minExpansionBudget, size * maxExpansion)) {}

        std::int64_t getBytesLeft() const noexcept     { return end - position; }

        std::uint32_t readUnsigned (int width, const char* method)
        {
            if (getBytesLeft() < width)
                throw_error ("Xml::%s(): unexpected end of file\n", method);

            std::uint32_t value = 0;

            for (int i = 0; i < width; ++i)
                value |= (std::uint32_t) position[i] << (8 * i);

            position += width;
            return value;
        }

        void readString (Str& out)
        {
            if (getBytesLeft() < 4)
                throw stringError;

            const std::uint32_t length = readUnsigned (4, "load_node");

            if (length < 1 || length > (std::uint64_t) getBytesLeft() || position[length - 1] != 0)
                throw stringError;

            const auto* text = reinterpret_cast<const char*> (position);
            spend ((std::int64_t) length);
            out.copy (text, (int) std::strlen (text));
            position += length;
        }

        /** Copies a table string into out, counting its bytes against the budget. */
        void copyEntry (Str& out, const Str& entry)
        {
            spend (entry.size());
            out = entry;
        }

        void spend (std::int64_t bytes)
        {
            budget -= bytes;

            if (budget < 0)
                throw_error ("Xml::load_node(): too much data in the file\n");
        }

        int nameWidth = 1;
        int argNameWidth = 1;
        int argValueWidth = 1;

    private:
        const unsigned char* position;
        const unsigned char* end;
        std::int64_t budget;
    };

    //==============================================================================
    int Xml::build_dictionary (XmlDictionary& dictionary) const
    {
        addUnique (dictionary.nodeNames, dictionary.nodeNameIndex, name);

        for (const Arg& arg : args)
        {
            addUnique (dictionary.argNames, dictionary.argNameIndex, arg.name);
            addUnique (dictionary.argValues, dictionary.argValueIndex, arg.value);
        }

        for (const Xml* child : childs)
            child->build_dictionary (dictionary);

        return 1;
    }

    int Xml::save_dictionary (Buffer& stream, const XmlDictionary& dictionary) const
    {
        for (const Vector<Str>* table : { &dictionary.nodeNames, &dictionary.argNames, &dictionary.argValues })
        {
            writeUnsigned (stream, (std::uint32_t) table->size(), 4);

            for (const Str& text : *table)
                writeString (stream, text);
        }

        return 1;
    }

    int Xml::save_node (Buffer& stream, const XmlDictionary& dictionary) const
    {
        const int nameWidth = indexWidth (dictionary.nodeNames.size());
        const int argNameWidth = indexWidth (dictionary.argNames.size());
        const int argValueWidth = indexWidth (dictionary.argValues.size());

        writeUnsigned (stream, (std::uint32_t) lookup (dictionary.nodeNameIndex, name), nameWidth);
        writeUnsigned (stream, (std::uint32_t) args.size(), 2);

        for (const Arg& arg : args)
        {
            writeUnsigned (stream, (std::uint32_t) lookup (dictionary.argNameIndex, arg.name), argNameWidth);
            writeUnsigned (stream, (std::uint32_t) lookup (dictionary.argValueIndex, arg.value), argValueWidth);
        }

        const int kind = data.isEmpty() ? 0 : (isRawData() ? 2 : 1);
        writeUnsigned (stream, (std::uint32_t) kind, 1);

        if (kind != 0)
            writeString (stream, data);

        writeUnsigned (stream, (std::uint32_t) childs.size(), 2);

        for (const Xml* child : childs)
            child->save_node (stream, dictionary);

        return 1;
    }

    int Xml::savePacked (Buffer& stream) const
    {
        if (hasTooManyChilds (*this))
            return 0;

        XmlDictionary dictionary;
        build_dictionary (dictionary);
        stream.write ("xml0", 1, 4);
        save_dictionary (stream, dictionary);
        save_node (stream, dictionary);
        return 1;
    }

    //==============================================================================
    int Xml::load_dictionary (PackedReader& stream, XmlDictionary& dictionary)
    {
        for (Vector<Str>* table : { &dictionary.nodeNames, &dictionary.argNames, &dictionary.argValues })
        {
            const std::uint32_t count = stream.readUnsigned (4, "load_dictionary");

            if (count > (std::uint64_t) (stream.getBytesLeft() / minStringRecordSize))
                throw_error ("Xml::load_dictionary(): bad count of strings %u\n", count);

            table->resize ((int) count);

            for (Str& text : *table)
                stream.readString (text);
        }

        stream.nameWidth = indexWidth (dictionary.nodeNames.size());
        stream.argNameWidth = indexWidth (dictionary.argNames.size());
        stream.argValueWidth = indexWidth (dictionary.argValues.size());
        return 1;
    }

    int Xml::load_node (PackedReader& stream, const XmlDictionary& dictionary, int depth)
    {
        if (depth > maxDepth)
            throw_error ("Xml::load_node(): too deep nesting\n");

        const auto tableEntry = [&stream] (const Vector<Str>& table, int width) -> const Str&
        {
            const std::uint32_t index = stream.readUnsigned (width, "load_node");

            if (index >= (std::uint32_t) table.size())
                throw_error ("Xml::load_node(): bad string index %u\n", index);

            return table[(int) index];
        };

        stream.copyEntry (name, tableEntry (dictionary.nodeNames, stream.nameWidth));

        const std::uint32_t numArgs = stream.readUnsigned (2, "load_node");
        const int pairSize = stream.argNameWidth + stream.argValueWidth;

        if (numArgs > (std::uint32_t) maxArgs || numArgs > (std::uint64_t) (stream.getBytesLeft() / pairSize))
            throw_error ("Xml::load_node(): bad count of arguments %u in \"%s\" node\n", numArgs, name.get());

        args.clear();
        args.reserve ((int) numArgs);

        for (std::uint32_t i = 0; i < numArgs; ++i)
        {
            Arg arg;
            stream.copyEntry (arg.name, tableEntry (dictionary.argNames, stream.argNameWidth));
            stream.copyEntry (arg.value, tableEntry (dictionary.argValues, stream.argValueWidth));
            args.append (std::move (arg));
        }

        const std::uint32_t kind = stream.readUnsigned (1, "load_node");

        if (kind != 0)
        {
            stream.readString (data);

            if (kind == 2)
                flags |= rawDataFlag;
        }

        const std::uint32_t numChilds = stream.readUnsigned (2, "load_node");

        if (numChilds > (std::uint64_t) (stream.getBytesLeft() / (stream.nameWidth + nodeRecordFixedSize)))
            throw_error ("Xml::load_node(): bad count of childs %u in \"%s\" node\n", numChilds, name.get());

        childs.reserve ((int) numChilds);

        for (std::uint32_t i = 0; i < numChilds; ++i)
        {
            std::unique_ptr<Xml> child (new Xml());
            child->load_node (stream, dictionary, depth + 1);
            child->parent = this;
            childs.append (child.release());
        }

        return 1;
    }

    int Xml::loadPacked (const unsigned char* bytes, std::int64_t size)
    {
        PackedReader stream (bytes, size);
        XmlDictionary dictionary;
        load_dictionary (stream, dictionary);
        return load_node (stream, dictionary, 1);
    }
}
