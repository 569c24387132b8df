#pragma once

#include "app/ExceptionBase.h"

namespace pvl
{
    /** Thrown by an undo record asked to redo while its change is not undone. */
    class CannotRedoException : public ExceptionBase
    {
    public:
        CannotRedoException();
        ~CannotRedoException() override;
    };
}
