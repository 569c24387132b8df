#pragma once

#include "app/AppBase.h"
#include "ui/ClientWndBase.h"

#include <memory>

namespace pvl
{
    class SongDoc;
    class ActionKeyListener;
    class SongDocEditor;

    /** The score side's main client window: the welcome view, the song editor view of the
        current song document and the settings view, with the application's commands and shortcut
        keys registered with the command manager. It answers a small set of commands itself (new,
        open, options, help, the window renderer and the theme), keeps the current song document,
        and runs the first-start sequence: the quick start, then the question about the audio
        device.

        Made shared by the app-global object, initialised, then put into the main frame window.
        Message thread only.
    */
    class SarnClientWnd : public cmn::ClientWndBase
    {
    public:
        /** The settings value that holds the user's shortcut keys. */
        static constexpr const char* shortcutKeysKey = "sortcuts";

        /** Main settings of the first-start sequence. */
        static constexpr const char* dontShowQuickStartKey = "dont.show.editor.quick.start";
        static constexpr const char* deviceSelectedKey = "app.device.selected";

        /** The path of the update feed on the product's web server. */
        static constexpr const char* updateFeedPath = "/quendra_sarn.json";

        /** Commands answered by the window itself. */
        static constexpr int firstRendererCommandId = 0x32001;
        static constexpr int repaintDisplayCommandId = 0x32004;
        static constexpr int forceDirect2DViaDCCommandId = 0x32005;
        static constexpr int optionsDevicesCommandId = 0x31101;

        SarnClientWnd();
        ~SarnClientWnd() override;

        bool initialise() override;
        juce::KeyListener* getShortcutKeyListener() override;

        /** Shows the document's editor view with a slide; the open flags reach the editor after
            the quick start. */
        bool showDocument (std::shared_ptr<cmn::DocBase> document, int openFlags);

        /** The slot of the document shown; empty while none is. */
        std::shared_ptr<SongDoc>& getCurrentDocumentSlot() noexcept   { return currentSongDocument; }

        /** The open flags still to be handed to the editor. */
        int getPendingOpenFlags() const noexcept                        { return pendingOpenFlags; }

        /** The two renderer debugging switches. */
        bool isRepaintDisplayOn() const noexcept                        { return cmn::AppBase::getRepaintDisplay() != 0; }
        bool isForceDirect2DViaDCOn() const noexcept                    { return forceDirect2DViaDC; }

        //==============================================================================
        juce::String getUpdateFeedUrl() override;
        std::shared_ptr<cmn::LobbyViewBase> createLobbyView() override;
        std::shared_ptr<cmn::ViewBase> createWelcomeView() override;
        std::shared_ptr<cmn::EditorViewBase> createEditorView (std::shared_ptr<cmn::DocBase> document) override;
        void currentDocumentChanged (std::shared_ptr<cmn::DocBase> document) override;
        void currentViewChanged (std::shared_ptr<cmn::ViewBase> view) override;
        void firstEditorShown() override;

        void paint (juce::Graphics&) override;
        void lookAndFeelChanged() override;

        void getAllCommands (juce::Array<juce::CommandID>&) override;
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
        bool perform (const InvocationInfo&) override;

    private:
        void runQuickStartContinuation();
        int getRendererInUse();
        void postCommand (int commandId);

        std::shared_ptr<SongDoc> currentSongDocument;
        std::unique_ptr<ActionKeyListener> keyListener;     // the shortcut keys, as this window's key listener
        int pendingOpenFlags = 0;
        bool forceDirect2DViaDC = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnClientWnd)
    };
}
