#pragma once

#include "commands/framework/EventListener.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <map>
#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class ActionBase;
    class ActionCategoty;
    class ActionContextBase;
    class EventManager;
    class Caret;
    class ActionDialog;
    struct MidiPlayerMode;

    /** The command manager of one song document (or of the application while no document is
        shown): it registers the commands, decides whether a command may run, runs it, keeps the
        undo history, undoes and redoes, and announces every step on its own event bus, which is
        also the document's bus.

        Callers never run a command directly: they post its context (postAction), and the
        manager, a listener on its own bus, performs it on the message thread. Every refused,
        run, undone or redone command is reported as an analytics event "act_m_...".

        A command that throws while it executes or undoes counts as failed: the manager leaves
        every lock it took for it, restarts what it paused and records nothing.
    */
    class ActionManager : public EventListener
    {
    public:
        /** The ids of the manager's own Undo and Redo, and the id of the post-execution event
            that announces a cleared history. */
        static constexpr int undoActionId = 0x31006;
        static constexpr int redoActionId = 0x31007;
        static constexpr int clearedHistoryId = 0x31008;

        /** The id of the category whose name Undo and Redo show ("Edit"). */
        static constexpr int editCategoryId = 5;

        /** The id of the category of the colour-theme commands ("Choose a UI theme"). */
        static constexpr int themeCategoryId = 25;

        /** The mask of a new manager: the application's own. */
        static constexpr int applicationMask = 0x1000;

        /** The history keeps at most this many entries; trimming never goes below the minimum. */
        static constexpr int maxRecordedEntries = 1024;
        static constexpr int minKeptEntries = 30;

        /** Vetoes runs of commands; asked in order before every run. */
        class Interceptor
        {
        public:
            virtual ~Interceptor() = default;

            /** True stops the command with the id from running with the context. */
            virtual bool isIntercepted (int actionId, const std::shared_ptr<ActionContextBase>& context) = 0;
        };

        //==============================================================================
        /** A manager for the document (null for the application's own), with the mask 0x1000
            and a new bus; it does not listen until initialise. */
        explicit ActionManager (SongDoc* document);
        ~ActionManager() override;

        /** Listens on its own bus for the command events and registers the commands. */
        void initialise();

        /** The availability mask: a command is available when its flags share a bit with it. */
        void setMask (int newMask)                                      { mask = newMask; }
        int getMask() const noexcept                                    { return mask; }

        /** Appends the category unless one with its id is there; answers the category given. */
        std::shared_ptr<ActionCategoty> addCategory (std::shared_ptr<ActionCategoty> category);

        /** Adds the category as addCategory does, adds the command to it and stores the command
            under its id (replacing an earlier one). */
        void addAction (const std::shared_ptr<ActionCategoty>& category, const std::shared_ptr<ActionBase>& action);

        /** The ids of the registered commands, in ascending order. */
        std::vector<int> getActionIds() const;

        /** The command with the id, or empty. */
        std::shared_ptr<ActionBase> findAction (int actionId) const;

        const std::vector<std::shared_ptr<ActionCategoty>>& getCategories() const noexcept { return categories; }

        /** The category with the id, or empty. */
        std::shared_ptr<ActionCategoty> findCategory (int categoryId) const;

        void addInterceptor (std::shared_ptr<Interceptor> interceptor);
        void removeInterceptor (const std::shared_ptr<Interceptor>& interceptor);

        //==============================================================================
        /** The manager's own bus. */
        EventManager& getEventManager() const noexcept                  { return *eventManager; }

        void addPreExecutionListener (EventListener* listener);
        void addPostExecutionListener (EventListener* listener);
        void removePostExecutionListener (EventListener* listener);

        SongDoc* getDocument() const noexcept                           { return document; }

        //==============================================================================
        bool isActionEnabled (int actionId) const;
        bool isActionChecked (int actionId) const;
        bool canUndo() const;
        bool canRedo() const;

        /** The name and description of a command, Undo and Redo included; empty for an id with
            no command. */
        juce::String getActionName (int actionId) const;
        juce::String getActionDescription (int actionId) const;

        /** Fills the JUCE command description of the command (Undo and Redo included). */
        void getCommandInfo (int actionId, juce::ApplicationCommandInfo& info) const;

        /** Brings the button's texts, enabled and ticked state in line with the command. */
        void updateCommandControl (juce::Button& button, int actionId, bool updateTexts) const;

        /** Gives the control the command's name and, when it takes tooltips, its description. */
        void bindControl (juce::Component& control, int actionId) const;

        /** A measure number below 1 becomes the number of the caret's measure. */
        int resolveMeasureNumber (int measureNumber) const;

        /** The document's caret; empty without a document. */
        std::shared_ptr<Caret> getCaret() const;

        //==============================================================================
        /** Shows the command dialog in a call-out pointing at the anchor's screen bounds, or
            without an anchor over the application's main window; the call-out owns the dialog.
            A null dialog is ignored. */
        static void showActionDialog (ActionDialog* dialog, juce::Component* anchor);

        /** Shows the content modally in a dialog window titled with the content's name, centred
            at the content's size and not resizable; Escape or the close button end it, and the
            window and the content are then deleted. Content that is null or has no area is
            ignored (and not deleted). */
        static void showActionModalDialog (juce::Component* content);

        /** The loop command (0x33008). Without ask, posts the mode. With ask, looks at the
            player's mode: while it does not loop, or while measures are selected, opens the
            loop dialog for the given mode at the anchor (when the command is enabled) and posts
            nothing; while it loops over no selection, posts the player's settings with the loop
            off and the fixed playback rate. */
        void runTransportLoop (const MidiPlayerMode& mode, bool ask, juce::Component* anchor);

        //==============================================================================
        /** Posts an execution event for the context: the command runs on the message thread. */
        void postAction (const std::shared_ptr<ActionContextBase>& context);

        /** Post an undo or redo event. */
        void postUndo();
        void postRedo();

        /** Checks, announces, runs (or undoes, or redoes), records and announces the outcome of
            the command of the context. Answers whether the command ran successfully. */
        bool perform (const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo);

        /** Runs the command and records the context when it succeeded and is undoable. */
        bool executeAndRecord (const std::shared_ptr<ActionBase>& action, const std::shared_ptr<ActionContextBase>& context);

        /** Send at once the pre- or post-execution event. */
        void notifyPreExecution (int actionId, const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo);
        void notifyPostExecution (int actionId, const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo);

        /** Empties the undo history. */
        void clearUndoHistory();

        /** Drops the entries that could be redone and trims the history to its limit. */
        void trimHistory();

        //==============================================================================
        const std::vector<std::shared_ptr<ActionContextBase>>& getHistory() const noexcept { return history; }
        int getHistoryIndex() const noexcept                            { return historyIndex; }

        /** The manager lock, held by perform and clearUndoHistory. */
        juce::CriticalSection& getLock() noexcept                       { return lock; }

        //==============================================================================
        /** Handles the command events of its own bus (types 5 to 9). */
        void onEvent (EventBase& event) override;

    protected:
        /** Registers the manager's categories and commands. */
        virtual void registerActions();

    private:

        bool isIntercepted (int actionId, const std::shared_ptr<ActionContextBase>& context) const;
        void enterCommandLock();
        void leaveCommandLock();

        std::shared_ptr<EventManager> eventManager;
        bool busy = false;
        SongDoc* const document;
        std::vector<std::shared_ptr<ActionCategoty>> categories;
        std::map<int, std::shared_ptr<ActionBase>> actions;
        std::vector<std::shared_ptr<Interceptor>> interceptors;
        int mask = applicationMask;
        juce::CriticalSection lock;
        std::vector<std::shared_ptr<ActionContextBase>> history;
        int historyIndex = 0;
        int commandLockDepth = 0;      // how often this manager entered the document's command lock and has not left it

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionManager)
    };
}
