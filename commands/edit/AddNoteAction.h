#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "score/model/Duration.h"

namespace pvl
{
    class Note;
    class UndoableEdit;
    class Voice;

    /** "action.note.add": "action.note.add". */
    class AddNoteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39000;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (AddNoteAction::actionId) {}

            std::shared_ptr<Voice> voice;
            std::shared_ptr<Note> note;
            Duration duration;
            juce::int64 songManagerValue = 0;
            int velocity = 0;
            int audition = 0;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AddNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteAction)
    };
}
