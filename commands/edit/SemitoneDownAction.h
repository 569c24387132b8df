#pragma once

#include "commands/edit/SemitoneShiftBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Semi-tone Down": lowers the caret's note by a fret. */
    class SemitoneDownAction : public SemitoneShiftBase
    {
    public:
        static constexpr int actionId = 0x3901b;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = SemitoneDownAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit SemitoneDownAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneDownAction)
    };
}
