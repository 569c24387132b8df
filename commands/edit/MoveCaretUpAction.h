#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Move Up": "Move caret up". */
    class MoveCaretUpAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x34001;
        static constexpr juce::uint32 actionFlags = 0x209f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (MoveCaretUpAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit MoveCaretUpAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoveCaretUpAction)
    };
}
