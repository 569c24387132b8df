#include "playback/graph/SafeStateXml.h"

#include "score/model/ModelXml.h"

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
        // The grammar and depth check of the model's XML files, plus the stricter markup rule of
        // saved states.
        if (text.isEmpty()
            || ! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8())
            || hasForeignMarkup (text)
            || ! ModelXml::isReadableDocument (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxElementDepth))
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
