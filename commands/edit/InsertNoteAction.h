#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class Measure;
    class UndoableEdit;
    /** "action.note.insert": inserts a note given by pitch, start and length into a measure (the measure matrix). */
    class InsertNoteAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x39001;
        static constexpr juce::uint32 actionFlags = 0x1f1f7;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<Measure> measureArg, int midiValueArg, juce::int64 startArg, juce::int64 lengthArg, int velocityArg, bool auditionArg, int id = InsertNoteAction::actionId) : EditActionContext (id), measure (measureArg), midiValue (midiValueArg), start (startArg), length (lengthArg), velocity (velocityArg), audition (auditionArg) {}
            std::shared_ptr<Measure> measure;
            int midiValue;
            juce::int64 start;
            juce::int64 length;
            int velocity;
            bool audition;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<Measure> measureArg, int midiValueArg, juce::int64 startArg, juce::int64 lengthArg, int velocityArg, bool auditionArg) { return std::make_shared<ActionContext> (measureArg, midiValueArg, startArg, lengthArg, velocityArg, auditionArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit InsertNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsertNoteAction)
    };
}
