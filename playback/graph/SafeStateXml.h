#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** Careful readers of saved plug-in states, which come from song files and plug-in set
        files: every length is checked against the bytes present and a cap, and the element
        nesting is bounded before JUCE's recursive XML parser sees the text.
    */
    class SafeStateXml
    {
    public:
        /** The largest state block accepted. */
        static constexpr int maxStateBytes = 64 * 1024 * 1024;

        /** The deepest element nesting accepted. */
        static constexpr int maxElementDepth = 256;

        /** Unwraps a block made by juce::AudioProcessor::copyXmlToBinary; null when it is not
            one, is truncated, or nests too deeply. */
        static std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes);

        /** Parses an XML text; null when it is malformed, is not valid UTF-8, holds markup other
            than elements, comments and a leading declaration, or nests too deeply. */
        static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

        /** True when the text holds processing instructions or declarations other than one XML
            declaration at its start (CDATA included: saved states never hold any). */
        static bool hasForeignMarkup (const juce::String& text);

        /** Decodes a juce::MemoryBlock::toBase64Encoding text ("count.chars") after checking the
            count against the characters present and the cap; false for anything else. */
        static bool decodeBlock (const juce::String& text, juce::MemoryBlock& out);

    private:
        SafeStateXml() = delete;
    };
}
