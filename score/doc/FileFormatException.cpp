#include "score/doc/FileFormatException.h"

namespace pvl
{
    FileFormatException::FileFormatException (const juce::String& messageText)
        : ExceptionBase (messageText)
    {
    }

    FileFormatException::~FileFormatException() = default;
}
