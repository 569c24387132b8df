#include "commands/undo/CannotRedoException.h"

namespace pvl
{
    CannotRedoException::CannotRedoException() : ExceptionBase ("Unable to redo!") {}
    CannotRedoException::~CannotRedoException() = default;
}
