#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** Text from bytes read out of an outside file: UTF-8 when the bytes are valid UTF-8, else
        each byte one Latin-1 character. JUCE's strings take any bytes as UTF-8 and later read a
        cut multi-byte sequence past their end, so outside bytes never go in unchecked.
    */
    struct OutsideText
    {
        static juce::String fromBytes (const void* data, int numBytes);
    };
}
