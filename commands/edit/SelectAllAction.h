#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Select All": selects every measure of every score track. */
    class SelectAllAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x31009;
        static constexpr juce::uint32 actionFlags = 0x1f01f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = SelectAllAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit SelectAllAction (SongDoc* document);

        bool isEnabled() const override;
        bool needsViewRefresh() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectAllAction)
    };
}
