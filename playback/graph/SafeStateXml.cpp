#include "playback/graph/SafeStateXml.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint32 binaryXmlMagic = 0x21324356;
    }

    std::unique_ptr<juce::XmlElement> SafeStateXml::fromBinary (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxStateBytes + 9)
            return {};

        auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (length <= 0 || length > sizeInBytes - 8)
            return {};

        // JUCE's text classes read past the end of malformed UTF-8.
        auto textLength = length;

        while (textLength > 0 && bytes[8 + textLength - 1] == 0)
            --textLength;

        if (! juce::CharPointer_UTF8::isValidString (bytes + 8, textLength))
            return {};

        return parse (juce::String::fromUTF8 (bytes + 8, textLength));
    }

    std::unique_ptr<juce::XmlElement> SafeStateXml::parse (const juce::String& text)
    {
        if (text.isEmpty()
            || ! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8())
            || hasForeignMarkup (text)
            || nestsTooDeeply (text))
            return {};

        return juce::parseXML (text);
    }

    bool SafeStateXml::hasForeignMarkup (const juce::String& text)
    {
        // Saved states hold elements, attributes, text and at most a declaration at the start;
        // JUCE's reader can loop for ever on processing instructions and declarations elsewhere.
        auto body = text.trimStart();

        if (body.startsWith ("<?xml"))
        {
            const auto end = body.indexOf ("?>");

            if (end < 0)
                return true;

            body = body.substring (end + 2);
        }

        for (auto p = body.getCharPointer(); ! p.isEmpty(); ++p)
        {
            if (*p != '<')
                continue;

            const auto next = p[1];

            if (next == '?')
                return true;

            if (next == '!' && ! (p[2] == '-' && p[3] == '-'))
                return true;
        }

        return false;
    }

    bool SafeStateXml::nestsTooDeeply (const juce::String& text, int maxDepth)
    {
        // A conservative scan: comments, processing instructions and declarations are skipped,
        // every other "<name" opens, "</" and "/>" close.
        int depth = 0;
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            ++p;

            if (*p == '!' || *p == '?')
            {
                ++p;
                continue;
            }

            if (*p == '/')
            {
                --depth;
                ++p;
                continue;
            }

            // An opening tag: look for its end to see whether it closes itself.
            juce::juce_wchar previous = 0;

            while (! p.isEmpty() && *p != '>')
            {
                if (*p == '"' || *p == '\'')
                {
                    const auto quote = *p;
                    ++p;

                    while (! p.isEmpty() && *p != quote)
                        ++p;
                }

                if (p.isEmpty())
                    break;

                previous = *p;
                ++p;
            }

            if (previous != '/' && ++depth > maxDepth)
                return true;
        }

        return false;
    }

    bool SafeStateXml::decodeBlock (const juce::String& text, juce::MemoryBlock& out)
    {
        out.reset();
        const auto dot = text.indexOfChar ('.');

        if (dot <= 0 || dot > 10)
            return false;

        const auto countText = text.substring (0, dot);

        if (! countText.containsOnly ("0123456789"))
            return false;

        const auto count = countText.getLargeIntValue();
        const auto available = (juce::int64) (text.length() - dot - 1);

        // Six bits per character: the characters present must hold the announced bytes.
        if (count > maxStateBytes || (count * 8 + 5) / 6 > available)
            return false;

        return out.fromBase64Encoding (text);
    }
}
