#pragma once

#include "app/FileURL.h"
#include "app/IClientWindow.h"
#include "app/LatestVersionChecker.h"
#include "ui/DocBase.h"
#include "ui/EditorViewBase.h"
#include "ui/ViewBase.h"

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <memory>

namespace cmn
{
    class LobbyViewBase;

    /** The content component of a main window. It owns the views that fill the window - the
        welcome view, one document editor view and the settings view - and switches between them
        with a horizontal slide: the settings view enters from the left, an editor view from the
        right. The main one installs the current view's menu bar in its frame window, registers
        itself as the app-global object's main client window, and takes the shortcut keys away
        while the settings view is shown. It also lays the full-client dialog over itself, owns
        the update checker and keeps an action to run once the settings view has been left.

        A frame window (cmn::FrameWndBase) holds it as its content; the score side derives its own
        window from it. Posted calls hold only a weak reference to the window.

        Message thread only.
    */
    class ClientWndBase : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ApplicationCommandTarget,
                          public juce::OpenGLRenderer,
                          public LatestVersionChecker::Listener,
                          public IClientWindow
    {
    public:
        /** The kinds of view, also the view states they give once current. */
        enum ViewState
        {
            idle = 0,
            sliding = 1,
            settingsView = 2,
            welcomeView = 3,
            editorView = 4
        };

        /** The length of a slide between views. */
        static constexpr int slideDurationMs = 300;

        /** The size a new window gets in initialise. */
        static constexpr int initialWidth = 1366, initialHeight = 768;

        /** The main window registers with the app-global object and installs menu bars. */
        explicit ClientWndBase (bool isMainWindow);
        ~ClientWndBase() override;

        //==============================================================================
        /** Second-phase set-up, called by the creator after construction. */
        virtual bool initialise();

        /** Opens a document named by a file or address; nothing in the base. */
        virtual void openFileURL (const FileURL& file)              { juce::ignoreUnused (file); }

        /** Opens a file; nothing in the base. */
        virtual void openPath (const juce::String& path)            { juce::ignoreUnused (path); }

        /** Keeps a quit request, run once the settings view has been left. */
        virtual void scheduleQuit();

        /** Runs the kept action once, if there is one. */
        virtual void runScheduledAction();

        /** A command line handed to this window; false in the base. */
        virtual bool handleCommandLine (const juce::String& commandLine) { juce::ignoreUnused (commandLine); return false; }

        /** The address of the update feed. */
        virtual juce::String getUpdateFeedUrl() = 0;

        /** A new settings view. */
        virtual std::shared_ptr<LobbyViewBase> createLobbyView() = 0;

        /** The welcome view (made once). */
        virtual std::shared_ptr<ViewBase> createWelcomeView() = 0;

        /** A new editor view of the document, or empty when this window does not edit its kind. */
        virtual std::shared_ptr<EditorViewBase> createEditorView (std::shared_ptr<DocBase> document) = 0;

        /** A switch changed the current document. */
        virtual void currentDocumentChanged (std::shared_ptr<DocBase> document) = 0;

        /** A switch changed the current view. */
        virtual void currentViewChanged (std::shared_ptr<ViewBase> view) = 0;

        /** Called once, after the first editor view became current. */
        virtual void firstEditorShown()                             {}

        /** Repaints the window. */
        virtual void refresh()                                      { repaint(); }

        /** The key listener through which the shortcut keys act on this window (taken away while
            the settings view shows); the command manager's key mappings unless overridden. */
        virtual juce::KeyListener* getShortcutKeyListener();

        /** The document of the editor view, or empty without one. */
        virtual std::shared_ptr<DocBase> getCurrentDocument();

        //==============================================================================
        /** Switches to a view with a slide: kind 2 the settings view at the sheet and page, 3 the
            welcome view, 4 the editor view of the document. A switch under way completes first. */
        void switchView (int kind, std::shared_ptr<DocBase> document, bool animate, int sheetId, int pageId);

        /** Makes the welcome view current at once, without a slide. */
        void showWelcomeView();

        /** Leaves the settings view, to the editor view when there is one, else to the welcome view. */
        void closeLobbyView() override;

        /** Later: selects the sheet and page in the open settings view, or opens it there. */
        void showLobbyPageAsync (int sheetId, int pageId) override;

        /** Whether the document of the editor view may close; true without an editor view. */
        bool canCloseDocument (bool mayAskUser) override;

        /** The settings view's exit entry: quits once the settings view has been left. */
        virtual void requestQuit();

        /** The settings view's two action entries; nothing happens in the base. */
        virtual void runSettingsAction1()                           {}
        virtual void runSettingsAction2()                           {}

        /** The welcome view, made on first use. */
        std::shared_ptr<ViewBase> getWelcomeView();

        /** Installs a menu bar model (or none) in the document window around the main window. */
        void setMainMenuBar (juce::MenuBarModel* model);

        //==============================================================================
        int getViewState() const noexcept                           { return viewState; }
        bool isMainWindow() const noexcept                          { return mainWindow; }
        const std::shared_ptr<ViewBase>& getCurrentView() const noexcept        { return currentView; }
        const std::shared_ptr<ViewBase>& getPendingView() const noexcept        { return pendingView; }
        const std::shared_ptr<EditorViewBase>& getEditorView() const noexcept   { return editor; }
        const std::shared_ptr<LobbyViewBase>& getLobbyView() const noexcept     { return lobby; }
        LatestVersionChecker* getUpdateChecker() const noexcept     { return updateChecker.get(); }
        juce::ComponentAnimator& getAnimator() noexcept             { return animator; }
        const juce::Image& getWindowIcon() const noexcept           { return windowIcon; }
        bool hasScheduledAction() const noexcept                    { return scheduledAction != nullptr; }

        //==============================================================================
        void parentHierarchyChanged() override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override                       {}
        void resized() override;

        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        juce::ApplicationCommandTarget* getNextCommandTarget() override;
        void getAllCommands (juce::Array<juce::CommandID>&) override {}
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
        bool perform (const InvocationInfo&) override               { return false; }

        // The window is a renderer only so that the OpenGL engine can be attached to it.
        void newOpenGLContextCreated() override                     {}
        void renderOpenGL() override                                {}
        void openGLContextClosing() override                        {}

        void versionCheckFinished (LatestVersionChecker&) override;

    protected:
        juce::Image windowIcon;

    private:
        void finishSwitch();
        void bringViewToFront (juce::Component& view);

        int viewState = idle;
        std::shared_ptr<ViewBase> welcome;
        std::shared_ptr<EditorViewBase> editor;
        std::shared_ptr<LobbyViewBase> lobby;
        std::shared_ptr<ViewBase> currentView, pendingView;
        juce::ComponentAnimator animator;
        std::function<void()> scheduledAction;
        std::unique_ptr<LatestVersionChecker> updateChecker;
        const bool mainWindow;
        bool firstEditor = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClientWndBase)
    };
}
