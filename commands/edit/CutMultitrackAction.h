#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Multitrack cut": the menu entry and key of a cut of every track; runs as "Cut". */
    class CutMultitrackAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x31004;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = CutMultitrackAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit CutMultitrackAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CutMultitrackAction)
    };
}
