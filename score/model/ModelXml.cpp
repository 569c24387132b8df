#include "score/model/ModelXml.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace pvl::ModelXml
{
    namespace
    {
        /** Walks XML text by the grammar song files are written in and answers whether all of it
            keeps to that grammar. Linear in the length; one byte at a time, which is enough since
            every character of the markup is ASCII and the text has been checked as UTF-8. */
        class DocumentScanner
        {
        public:
            DocumentScanner (const char* t, size_t n) noexcept : text (t), length (n) {}

            bool scan (int maxDepth)
            {
                skip ("\xef\xbb\xbf");

                if (! skipMiscellany (true) || ! startsElement())
                    return false;

                std::vector<std::string_view> open;

                do
                {
                    if (! scanContentStep (open, maxDepth))
                        return false;
                }
                while (! open.empty());

                return skipMiscellany (false) && pos == length;
            }

        private:
            const char* text;
            size_t length;
            size_t pos = 0;

            static bool isSpace (char c) noexcept       { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

            static bool isNameChar (char c) noexcept
            {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '_' || c == '-' || c == ':' || c == '.';
            }

            char peek (size_t ahead = 0) const noexcept { return pos + ahead < length ? text[pos + ahead] : 0; }

            bool startsWith (const char* prefix) const noexcept
            {
                const auto n = std::strlen (prefix);
                return pos + n <= length && std::memcmp (text + pos, prefix, n) == 0;
            }

            bool skip (const char* prefix) noexcept
            {
                if (! startsWith (prefix))
                    return false;

                pos += std::strlen (prefix);
                return true;
            }

            bool skipPast (const char* terminator) noexcept
            {
                const auto* end = text + length;
                const auto* found = std::search (text + pos, end, terminator, terminator + std::strlen (terminator));

                if (found == end)
                    return false;

                pos = (size_t) (found - text) + std::strlen (terminator);
                return true;
            }

            bool skipSpace() noexcept
            {
                const auto start = pos;

                while (pos < length && isSpace (text[pos]))
                    ++pos;

                return pos > start;
            }

            std::string_view readName() noexcept
            {
                const auto start = pos;

                while (pos < length && isNameChar (text[pos]))
                    ++pos;

                return { text + start, pos - start };
            }

            bool startsElement() const noexcept       { return peek() == '<' && isNameChar (peek (1)); }

            /** White space, comments and processing instructions around the root element; before
                it also the declaration and a document type without an internal subset. */
            bool skipMiscellany (bool beforeRoot) noexcept
            {
                for (;;)
                {
                    skipSpace();

                    if (skip ("<!--"))
                    {
                        if (! skipPast ("-->"))
                            return false;
                    }
                    else if (skip ("<?"))
                    {
                        if (! skipPast ("?>"))
                            return false;
                    }
                    else if (beforeRoot && skip ("<!DOCTYPE"))
                    {
                        while (pos < length && text[pos] != '>' && text[pos] != '[' && text[pos] != '<')
                            ++pos;

                        if (! skip (">"))
                            return false;
                    }
                    else
                    {
                        return true;
                    }
                }
            }

            /** An entity or character reference, from its '&' to its ';'. */
            bool skipReference() noexcept
            {
                ++pos;
                size_t digits = 0;

                if (skip ("#x"))
                {
                    while (std::isxdigit ((unsigned char) peek()) != 0 && digits++ < 6)
                        ++pos;
                }
                else if (skip ("#"))
                {
                    while (std::isdigit ((unsigned char) peek()) != 0 && digits++ < 7)
                        ++pos;
                }
                else
                {
                    const auto name = readName();
                    digits = (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") ? 1 : 0;
                }

                return digits > 0 && skip (";");
            }

            bool skipAttributeValue() noexcept
            {
                const auto quote = peek();

                if (quote != '"' && quote != '\'')
                    return false;

                for (++pos; pos < length && text[pos] != quote;)
                {
                    if (text[pos] == '<')
                        return false;

                    if (text[pos] == '&')
                    {
                        if (! skipReference())
                            return false;
                    }
                    else
                    {
                        ++pos;
                    }
                }

                return skip (quote == '"' ? "\"" : "'");
            }

            /** A start tag from its '<': the name, then attributes each after white space. */
            bool scanStartTag (std::vector<std::string_view>& open, int maxDepth)
            {
                ++pos;
                const auto name = readName();

                for (;;)
                {
                    const bool spaced = skipSpace();

                    if (skip ("/>"))
                        return true;

                    if (skip (">"))
                    {
                        open.push_back (name);
                        return (int) open.size() <= maxDepth;
                    }

                    if (! spaced || readName().empty())
                        return false;

                    skipSpace();

                    if (! skip ("="))
                        return false;

                    skipSpace();

                    if (! skipAttributeValue())
                        return false;
                }
            }

            /** One piece of element content: a tag, a comment, a CDATA section, a reference or
                a character. Processing instructions and declarations have no place here. */
            bool scanContentStep (std::vector<std::string_view>& open, int maxDepth)
            {
                if (pos >= length)
                    return false;

                const auto c = text[pos];

                if (c == '&')
                    return skipReference();

                if (c != '<')
                {
                    ++pos;
                    return true;
                }

                if (skip ("<!--"))
                    return skipPast ("-->");

                if (skip ("<![CDATA["))
                    return skipPast ("]]>");

                if (skip ("</"))
                {
                    if (readName() != open.back())
                        return false;

                    skipSpace();
                    open.pop_back();
                    return skip (">");
                }

                return startsElement() && scanStartTag (open, maxDepth);
            }
        };
    }

    bool isReadableDocument (const char* text, size_t length, int maxDepth)
    {
        return DocumentScanner (text, length).scan (maxDepth);
    }

    std::unique_ptr<juce::XmlElement> parseFromFileBytes (const void* data, size_t size, int maxDepth)
    {
        if (data == nullptr || size == 0)
            return {};

        const auto* bytes = static_cast<const char*> (data);
        const auto length = (size_t) (std::find (bytes, bytes + size, 0) - bytes);

        if (length > (size_t) std::numeric_limits<int>::max()
             || ! juce::CharPointer_UTF8::isValidString (bytes, (int) length)
             || ! isReadableDocument (bytes, length, maxDepth))
            return {};

        return juce::parseXML (juce::String::fromUTF8 (bytes, (int) length));
    }

    int saturatingToInt (juce::int64 value) noexcept
    {
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), value);
    }

    int getInt (const juce::XmlElement& element, juce::StringRef name, int defaultValue)
    {
        if (! element.hasAttribute (name))
            return defaultValue;

        auto text = element.getStringAttribute (name).getCharPointer().findEndOfWhitespace();
        const bool negative = *text == '-';

        if (negative)
            ++text;

        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 magnitude = 0;

        for (;;)
        {
            const auto c = text.getAndAdvance();

            if (c < '0' || c > '9')
                break;

            magnitude = std::min (limit, magnitude * 10 + (juce::int64) (c - '0'));
        }

        return saturatingToInt (negative ? -magnitude : magnitude);
    }

    int getIntInRange (const juce::XmlElement& element, juce::StringRef name, int defaultValue,
                       int minValue, int maxValue)
    {
        return juce::jlimit (minValue, maxValue, getInt (element, name, defaultValue));
    }

    std::optional<juce::uint32> getHexColour (const juce::XmlElement& element, juce::StringRef name)
    {
        if (! element.hasAttribute (name))
            return std::nullopt;

        // Parsed into an unsigned value by hand: all hexadecimal digits count, anything else is
        // skipped, and only the last eight digits are kept, as a 32-bit register would.
        juce::uint32 value = 0;

        for (auto c : element.getStringAttribute (name))
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (c);

            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }

        return value;
    }

    void setHexColour (juce::XmlElement& element, const juce::Identifier& name, juce::uint32 argb)
    {
        element.setAttribute (name, juce::String::toHexString ((juce::int64) argb));
    }

    void setYes (juce::XmlElement& element, const juce::Identifier& name)
    {
        element.setAttribute (name, "yes");
    }

    bool readArchiveEntry (juce::ZipFile* archive, const juce::String& entryName,
                           juce::MemoryBlock& data, juce::int64 maxBytes)
    {
        if (archive == nullptr)
            return false;

        const auto index = archive->getIndexOfFileName (entryName, false);
        const auto* entry = index >= 0 ? archive->getEntry (index) : nullptr;

        if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > maxBytes)
            return false;

        std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (index));

        if (stream == nullptr)
            return false;

        data.reset();
        juce::MemoryOutputStream out (data, false);
        const auto copied = out.writeFromInputStream (*stream, entry->uncompressedSize);
        out.flush();
        data.setSize (out.getDataSize());

        return copied == entry->uncompressedSize;
    }

    const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef name)
    {
        // Compared here rather than with hasTagName, which accepts other cases but asserts on them.
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                return child;

        return nullptr;
    }
}
