#include "app/OutsideText.h"

namespace cmn
{
    juce::String OutsideText::fromBytes (const void* data, int numBytes)
    {
        if (data == nullptr || numBytes <= 0)
            return {};

        const auto* bytes = static_cast<const char*> (data);

        if (juce::CharPointer_UTF8::isValidString (bytes, numBytes))
            return juce::String::fromUTF8 (bytes, numBytes);

        juce::HeapBlock<juce::juce_wchar> characters ((size_t) numBytes + 1);

        for (int i = 0; i < numBytes; ++i)
            characters[i] = (juce::juce_wchar) (juce::uint8) bytes[i];

        characters[numBytes] = 0;
        return juce::String (juce::CharPointer_UTF32 (characters.get()));
    }
}
