#include "commands/edit/EditActionContext.h"

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    EditActionContext::~EditActionContext() = default;
}
