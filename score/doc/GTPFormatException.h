#pragma once

#include "score/doc/FileFormatException.h"

namespace pvl
{
    /** The failure of a Guitar Pro reader or writer, built from a plain character text. */
    class GTPFormatException : public FileFormatException
    {
    public:
        explicit GTPFormatException (const char* messageText);
        ~GTPFormatException() override;
    };
}
