#include "score/doc/GTPFormatException.h"

namespace pvl
{
    GTPFormatException::GTPFormatException (const char* messageText)
        : FileFormatException (juce::String::fromUTF8 (messageText != nullptr ? messageText : ""))
    {
    }

    GTPFormatException::~GTPFormatException() = default;
}
