#pragma once

#include "app/ExceptionBase.h"

namespace pvl
{
    /** A song file could not be read or written; the message is the text for the user. */
    class FileFormatException : public ExceptionBase
    {
    public:
        explicit FileFormatException (const juce::String& messageText);
        ~FileFormatException() override;
    };
}
