#pragma once

#include "app/ExceptionBase.h"

namespace pvl
{
    /** Thrown by an undo record asked to undo while its change is not done. */
    class CannotUndoException : public ExceptionBase
    {
    public:
        CannotUndoException();
        ~CannotUndoException() override;
    };
}
