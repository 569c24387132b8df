#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventBase.h"
#include "commands/framework/EventListener.h"
#include "commands/framework/EventManager.h"
#include "score/doc/SongDoc.h"
#include "ui/AppDialogPanel.h"
#include "support/TestHelpers.h"

#include <juce_analytics/juce_analytics.h>
#include <functional>
#include <mutex>
#include <vector>

namespace pvl
{
    class Song;
    class SongFactory;
    class SongManager;
}

namespace pvl::test
{
    /** Collects the analytics events that reach the application log. */
    class AnalyticsRecorder
    {
    public:
        struct Event
        {
            juce::String name;
            int type = 0;
            juce::StringPairArray parameters;
        };

        /** The recorder of the test process; opens the application log on first use. */
        static AnalyticsRecorder& get();

        void clear();
        std::vector<Event> getEvents() const;
        std::vector<juce::String> getNames() const;

        /** The events with the name. */
        std::vector<Event> find (const juce::String& name) const;

        void add (const Event& e);

    private:
        AnalyticsRecorder();

        mutable std::mutex mutex;
        std::vector<Event> events;
    };

    //==============================================================================
    /** A document whose playing state a test sets. */
    class TestDoc : public SongDoc
    {
    public:
        using SongDoc::SongDoc;
        TestDoc();

        bool isPlaying() const override                     { return playing; }
        bool playing = false;
    };

    /** The arguments of a test command: a value to write and what to do. */
    class TestContext : public ActionContextBase
    {
    public:
        explicit TestContext (int actionId, int newValue = 0) : ActionContextBase (actionId), value (newValue) {}

        int value;
        int previous = 0;
    };

    /** A command that writes its context's value into a shared integer and takes it back on
        undo; it can be told to fail or to throw. */
    class TestAction : public ActionBase
    {
    public:
        TestAction (SongDoc* doc, int id, juce::uint32 flags, int& target)
            : ActionBase (doc, "Test " + juce::String::toHexString (id), "test.action", id, flags), value (target) {}

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;
        void undo (const std::shared_ptr<ActionContextBase>& context) override;

        int& value;
        int executions = 0, undos = 0;
        bool fail = false, throwOnExecute = false, throwOnUndo = false;

        /** Runs inside execute when set. */
        std::function<void()> onExecute;
    };

    /** Records every event it receives, by type. */
    class RecordingListener : public EventListener
    {
    public:
        void onEvent (EventBase& event) override;

        std::vector<int> types;
        std::vector<int> actionIds;
        std::function<void (EventBase&)> onReceive;
    };

    /** Every context posted for execution, in order. */
    struct PostedRunContexts : public EventListener
    {
        void onEvent (EventBase& event) override
        {
            if (auto* e = dynamic_cast<ActionExecutionEvent*> (&event))
                contexts.push_back (e->getContext());
        }

        std::vector<std::shared_ptr<ActionContextBase>> contexts;
    };

    /** The button of the dialog's button row with the text, or null. */
    juce::TextButton* buttonNamed (cmn::AppDialogPanel& dialog, const juce::String& text);

    /** Records the contexts a manager's commands are posted with while a test presses the
        buttons of a command dialog. */
    struct DialogButtonPresser
    {
        explicit DialogButtonPresser (ActionManager& m) : pressedManager (m)
        {
            pressedManager.getEventManager().addListener (EventBase::executionType, &posts);
        }

        ~DialogButtonPresser()
        {
            pressedManager.getEventManager().removeListener (EventBase::executionType, &posts);
        }

        /** Presses the button and answers the one context it posted, if any. */
        template <typename Context>
        std::shared_ptr<Context> press (cmn::AppDialogPanel& dialog, const juce::String& button)
        {
            posts.contexts.clear();
            auto* b = buttonNamed (dialog, button);

            if (b == nullptr)
                return nullptr;

            dialog.buttonClicked (b);
            drainMessages();
            return posts.contexts.size() == 1 ? std::dynamic_pointer_cast<Context> (posts.contexts.front()) : nullptr;
        }

        ActionManager& pressedManager;
        PostedRunContexts posts;
    };

    /** A song of the given size made through the song manager: 4/4 measures from tick 960 and
        guitar tracks numbered from 1, every measure holding four quarter beats with a note whose
        fret tells the measure and string the track. */
    std::shared_ptr<Song> makeSong (SongManager& manager, int numMeasures, int numTracks);

    /** Delivers the pending messages and closes every message box they opened (a refused
        edit on a locked track tells the user so), so that no box outlives its test. */
    void closeMessageBoxes();

    /** The common flag words of the test commands: available in the editor, undoable, taking
        the command lock. */
    constexpr juce::uint32 undoableFlags = 0x1f043;
    constexpr int editorMask = 0x2000;

    /** A document with a manager on the editing mask and a test command with the id. */
    struct ManagerFixture
    {
        ManagerFixture();

        std::shared_ptr<TestDoc> doc;
        ActionManager* manager = nullptr;
        int value = 0;

        /** Registers a test command. */
        std::shared_ptr<TestAction> addCommand (int id, juce::uint32 flags);

        /** Runs the context through the manager's posted route and the message loop. */
        void runPosted (const std::shared_ptr<ActionContextBase>& context);
        void undoPosted();
        void redoPosted();

        /** Answers whether another thread can take the document's command lock now. */
        bool isCommandLockFreeForOtherThreads() const;
    };
}
