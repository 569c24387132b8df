#include "commands/edit/Transferable.h"

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    Transferable::~Transferable() = default;
}
