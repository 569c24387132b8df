#include "commands/undo/CannotUndoException.h"

namespace pvl
{
    CannotUndoException::CannotUndoException() : ExceptionBase ("Unable to undo!") {}
    CannotUndoException::~CannotUndoException() = default;
}
