#pragma once

#include "app/ExceptionBase.h"

namespace pvl
{
    /** Thrown by a reader when the user cancels a long import; carries no message, since the
        user needs no report of what they asked for. */
    class LoadingCanceledByUserException : public ExceptionBase
    {
    public:
        LoadingCanceledByUserException();
        ~LoadingCanceledByUserException() override;
    };
}
