#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Edit standard notation by mouse": switches mouse editing of the notation staff. */
    class ToggleScoreEditionModeAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3100c;
        static constexpr juce::uint32 actionFlags = 0x2037;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = ToggleScoreEditionModeAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleScoreEditionModeAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        void undo (const std::shared_ptr<ActionContextBase>& context) override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleScoreEditionModeAction)
    };
}
