#pragma once

#include "commands/framework/ActionCaretState.h"

namespace pvl
{
    /** The caret snapshot of the undo records: the same snapshot the command contexts keep. */
    using UndoableCaretHelper = ActionCaretState;
}
