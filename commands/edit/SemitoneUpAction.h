#pragma once

#include "commands/edit/SemitoneShiftBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Semi-tone Up": raises the caret's note by a fret. */
    class SemitoneUpAction : public SemitoneShiftBase
    {
    public:
        static constexpr int actionId = 0x3901a;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = SemitoneUpAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit SemitoneUpAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneUpAction)
    };
}
