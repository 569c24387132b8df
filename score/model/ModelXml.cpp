#include "score/model/ModelXml.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pvl::ModelXml
{
    namespace
    {
        /** The position just after the terminator at or after start, or the end. */
        size_t skipPast (const char* text, size_t length, size_t start, const char* terminator) noexcept
        {
            const auto* end = text + length;
            const auto* found = std::search (text + std::min (start, length), end,
                                             terminator, terminator + std::strlen (terminator));
            return found == end ? length : (size_t) (found - text) + std::strlen (terminator);
        }

        bool startsWith (const char* text, size_t length, size_t at, const char* prefix) noexcept
        {
            const auto n = std::strlen (prefix);
            return at + n <= length && std::memcmp (text + at, prefix, n) == 0;
        }

        /** What the markup of a text holds, as far as the parser's safety goes. */
        struct MarkupSummary
        {
            int deepest = 0;                        ///< counted no further than the limit + 1
            bool instructionAfterFirstTag = false;  ///< a "<?" once an element has begun
        };

        MarkupSummary scanMarkup (const char* text, size_t length, int limit) noexcept
        {
            MarkupSummary summary;
            int depth = 0;
            bool inElements = false;
            size_t i = 0;
            auto& deepest = summary.deepest;

            while (deepest <= limit && i < length)
            {
                const auto* open = static_cast<const char*> (std::memchr (text + i, '<', length - i));

                if (open == nullptr)
                    break;

                i = (size_t) (open - text);

                if (startsWith (text, length, i, "<!--"))       { i = skipPast (text, length, i + 4, "-->"); continue; }
                if (startsWith (text, length, i, "<![CDATA["))  { i = skipPast (text, length, i + 9, "]]>"); continue; }
                if (startsWith (text, length, i, "<?"))
                {
                    summary.instructionAfterFirstTag |= inElements;
                    i = skipPast (text, length, i + 2, "?>");
                    continue;
                }

                if (startsWith (text, length, i, "<!"))         { i = skipPast (text, length, i + 2, ">"); continue; }

                const bool closing = startsWith (text, length, i, "</");
                inElements = true;
                bool selfClosing = false;
                char quote = 0;
                ++i;

                for (; i < length; ++i)
                {
                    const char c = text[i];

                    if (quote != 0)
                    {
                        if (c == quote)
                            quote = 0;
                    }
                    else if (c == '"' || c == '\'')
                    {
                        quote = c;
                    }
                    else if (c == '>')
                    {
                        selfClosing = text[i - 1] == '/';
                        break;
                    }
                }

                if (i >= length)
                    break;

                ++i;

                if (closing)
                    depth = std::max (0, depth - 1);
                else if (! selfClosing)
                    deepest = std::max (deepest, ++depth);
            }

            return summary;
        }
    }

    int measureDepth (const char* text, size_t length, int limit) noexcept
    {
        return scanMarkup (text, length, limit).deepest;
    }

    std::unique_ptr<juce::XmlElement> parseFromFileBytes (const void* data, size_t size, int maxDepth)
    {
        if (data == nullptr || size == 0)
            return {};

        const auto* bytes = static_cast<const char*> (data);
        const auto length = (size_t) (std::find (bytes, bytes + size, 0) - bytes);

        if (length > (size_t) std::numeric_limits<int>::max()
             || ! juce::CharPointer_UTF8::isValidString (bytes, (int) length))
            return {};

        // JUCE's parser takes a processing instruction followed by text inside an element for
        // white space, then rolls back over it to read the text, and never gets further. Song
        // files hold none there; such text is refused rather than parsed.
        const auto markup = scanMarkup (bytes, length, maxDepth);

        if (markup.deepest > maxDepth || markup.instructionAfterFirstTag)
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
