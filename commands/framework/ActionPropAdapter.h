#pragma once

#include "commands/framework/EventListener.h"
#include "score/model/Duration.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace pvl
{
    class SongDoc;
    class Caret;
    class Beat;
    class Measure;
    class Note;

    /** The base of a control that edits what is under the caret through one command (property
        panels and their buttons, instrument panels).

        It watches the document's bus: after every command and every caret update it compares
        what the control last showed (the command's enabled and ticked state, the caret's
        measure, beat, note, duration and velocity) with the current state and calls a hook for
        each part that changed, so that the control redraws only what it must. The first update
        calls every hook. Each hook gets the command's current enabled and ticked states.

        Message thread.
    */
    class ActionPropAdapter : public EventListener
    {
    public:
        /** Binds the control (host, kept for the derived class) to the command of the document
            and starts listening for updates and post-execution events. */
        ActionPropAdapter (SongDoc* document, int boundActionId, juce::Component* host);
        ~ActionPropAdapter() override;

        /** Updates of kind 2 refresh; post-execution events call onActionExecuted and, for
            another command, onOtherActionExecuted. */
        void onEvent (EventBase& event) override;

        /** Calls the hook of each part that changed; force calls them all. */
        void refresh (bool force);

        /** Builds the document's editors when they are missing (the score view they will hold
            takes the keyboard focus). */
        void focusScoreView();

        int getBoundActionId() const noexcept                       { return boundActionId; }
        juce::Component* getHost() const noexcept                   { return host; }
        SongDoc* getDocument() const noexcept                       { return document; }

    protected:
        virtual void onMeasureChanged (Caret& caret, bool enabled, bool ticked);
        virtual void onBeatChanged (Caret& caret, Beat* beat, bool enabled, bool ticked);
        virtual void onDurationChanged (const Duration& duration, bool enabled, bool ticked);
        virtual void onVelocityChanged (int velocity, bool enabled, bool ticked);
        virtual void onNoteChanged (const std::shared_ptr<Note>& note, bool enabled, bool ticked);

        /** After any command; the base refreshes, forced when it was the bound command. */
        virtual void onActionExecuted (bool wasBoundAction);

        /** After a command other than the bound one. */
        virtual void onOtherActionExecuted (int actionId);

    private:
        SongDoc* const document;
        const int boundActionId;
        juce::Component* const host;
        Beat* beat = nullptr;
        std::shared_ptr<Measure> measure;
        std::shared_ptr<Note> note;
        Duration duration { 0 };
        int velocity = -1;
        int enabled = -1;
        int ticked = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionPropAdapter)
    };
}
