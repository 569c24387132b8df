#include "commands/framework/ActionContextBase.h"

#include "commands/framework/ActionCaretState.h"

namespace pvl
{
    ActionContextBase::ActionContextBase (int id)
        : actionId (id)
    {
    }

    ActionContextBase::~ActionContextBase() = default;

    void ActionContextBase::captureCaret (SongDoc& document)
    {
        caretState = std::make_shared<ActionCaretState> (document);
    }

    void ActionContextBase::restoreCaret (SongDoc&)
    {
        if (caretState != nullptr)
            caretState->restore();
    }
}
