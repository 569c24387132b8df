#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Delete measure": removes the target measures from the song (which keeps at least one). */
    class RemoveMeasureAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37002;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (bool allTracksArg, int id = RemoveMeasureAction::actionId) : EditActionContext (id), allTracks (allTracksArg) {}
            bool allTracks;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (bool allTracksArg) { return std::make_shared<ActionContext> (allTracksArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit RemoveMeasureAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoveMeasureAction)
    };
}
