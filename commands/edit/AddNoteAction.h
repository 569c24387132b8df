#pragma once

#include "commands/edit/EditActionBase.h"
#include "score/model/Duration.h"

namespace pvl
{
    class Note;
    class UndoableEdit;
    class Voice;
    /** "action.note.add": adds a note to a voice; every note-adding path ends here. */
    class AddNoteAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x39000;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<Voice> voiceArg, std::shared_ptr<Note> noteArg, Duration durationArg, juce::int64 positionArg, int velocityArg, bool auditionArg, int id = AddNoteAction::actionId) : EditActionContext (id), voice (voiceArg), note (noteArg), duration (durationArg), position (positionArg), velocity (velocityArg), audition (auditionArg) {}
            std::shared_ptr<Voice> voice;
            std::shared_ptr<Note> note;
            Duration duration;
            juce::int64 position;
            int velocity;
            bool audition;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<Voice> voiceArg, std::shared_ptr<Note> noteArg, Duration durationArg, juce::int64 positionArg, int velocityArg, bool auditionArg) { return std::make_shared<ActionContext> (voiceArg, noteArg, durationArg, positionArg, velocityArg, auditionArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit AddNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteAction)
    };
}
