#include "app/shell/SarnClientWnd.h"
#include "app/BinResManager.h"
#include "app/OnlineUtils.h"
#include "app/shell/SarnGlobal.h"
#include "app/shell/services/SarnLobbyView.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionKeyListener.h"
#include "commands/framework/ActionManager.h"
#include "editor/EditorBase.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/PlgHostProcessor.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "score/doc/VornProcessor.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"
#include "score/views/PvlWelcomeView.h"
#include "score/views/SongDocEditor.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        constexpr int windowIconResource = 1475;
        constexpr int lobbyDrawableResource = 1515;

        // The commands the window lists, before the renderer commands.
        constexpr int ownCommands[] = { 0x30000, 0x30004, 0x32004, 0x32005, 0x32006, 0x32008, 0x31100, 0x31101,
                                        0x31107, 0x31102, 0x31104, 0x31105, 0x3D000, 0x3D001, 0x3D002, 0x3D003,
                                        0x3D004 };

        constexpr int maxRenderers = 3;

        bool isPostedCommand (int id)
        {
            switch (id)
            {
                case 0x30000: case 0x30004:
                case 0x31100: case 0x31101: case 0x31102: case 0x31104: case 0x31105: case 0x31107:
                case 0x3D000: case 0x3D001: case 0x3D002: case 0x3D003: case 0x3D004:
                case 0x32006: case 0x32008:
                    return true;
                default:
                    return false;
            }
        }
    }

    SarnClientWnd::SarnClientWnd() : cmn::ClientWndBase (true)
    {
        setOpaque (true);
    }

    SarnClientWnd::~SarnClientWnd()
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
        {
            if (auto vorn = app->getVornHost())
                vorn->setPlayHead (nullptr);

            if (keyListener != nullptr)
                removeKeyListener (keyListener.get());

            if (auto* settings = app->getSettings())
                settings->saveIfNeeded();
        }

        currentSongDocument.reset();
    }

    bool SarnClientWnd::initialise()
    {
        if (! cmn::ClientWndBase::initialise())
            return false;

        windowIcon = cmn::BinResManager::loadImage (windowIconResource);

        auto* app = SarnGlobal::getInstanceWithoutCreating();

        if (app == nullptr)
            return false;

        auto& commandManager = app->getCommandManager();

        // Every command of the application's own manager, Undo and Redo included, in ascending
        // id order, with its texts and default key.
        if (auto* actions = app->getActionManager())
        {
            auto ids = actions->getActionIds();
            ids.push_back (ActionManager::undoActionId);
            ids.push_back (ActionManager::redoActionId);
            std::sort (ids.begin(), ids.end());
            ids.erase (std::unique (ids.begin(), ids.end()), ids.end());

            for (auto id : ids)
            {
                juce::ApplicationCommandInfo info (id);
                actions->getCommandInfo (id, info);
                commandManager.registerCommand (info);
            }
        }

        commandManager.registerAllCommandsForTarget (this);

        auto* keys = commandManager.getKeyMappings();
        keys->resetToDefaultMappings();

        if (auto* settings = app->getSettings())
            if (auto stored = settings->getXmlValue (shortcutKeysKey))
                keys->restoreFromXml (*stored);

        // Typed keys reach the mappings in the form the commands store them.
        keyListener = std::make_unique<ActionKeyListener> (*keys);
        addKeyListener (keyListener.get());
        showWelcomeView();
        return true;
    }

    juce::KeyListener* SarnClientWnd::getShortcutKeyListener()
    {
        return keyListener.get();
    }

    //==============================================================================
    juce::String SarnClientWnd::getUpdateFeedUrl()
    {
        return cmn::OnlineUtils::getServerBaseUrl() + updateFeedPath;
    }

    std::shared_ptr<cmn::LobbyViewBase> SarnClientWnd::createLobbyView()
    {
        if (currentSongDocument != nullptr)
            currentSongDocument->getMidiPlayer().stopPlayback();

        juce::String report;

        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            report = app->getAudioDeviceReport();

        return std::make_shared<SarnLobbyView> (this, report, cmn::BinResManager::loadImage (lobbyDrawableResource),
                                                currentSongDocument);
    }

    std::shared_ptr<cmn::ViewBase> SarnClientWnd::createWelcomeView()
    {
        auto view = std::make_shared<PvlWelcomeView>();
        view->setOpaque (true);
        return view;
    }

    std::shared_ptr<cmn::EditorViewBase> SarnClientWnd::createEditorView (std::shared_ptr<cmn::DocBase> document)
    {
        if (auto songDocument = std::dynamic_pointer_cast<SongDoc> (document))
            return std::make_shared<SongDocEditor> (songDocument);

        return {};
    }

    void SarnClientWnd::currentDocumentChanged (std::shared_ptr<cmn::DocBase> document)
    {
        currentSongDocument = std::dynamic_pointer_cast<SongDoc> (document);

        if (currentSongDocument == nullptr)
            return;

        currentSongDocument->updateSoloState();

        if (auto host = currentSongDocument->getPlgHostProcessor())
            host->attachToAudioDevice();

        if (auto vorn = currentSongDocument->getVornProcessor())
            vorn->attachToAudioDevice();
    }

    void SarnClientWnd::lookAndFeelChanged()
    {
        cmn::ClientWndBase::lookAndFeelChanged();

        if (currentSongDocument == nullptr)
            return;

        // Panels the hierarchy does not reach: hidden ones, those under a parent that is not
        // showing, and minimised windows of their own.
        for (auto& panel : currentSongDocument->getEditors())
        {
            if (panel == nullptr)
                continue;

            auto* parent = panel->getParentComponent();
            const bool minimised = panel->isOnDesktop() && panel->getPeer() != nullptr && panel->getPeer()->isMinimised();

            if (! panel->isVisible() || (parent != nullptr && ! parent->isShowing()) || minimised)
                panel->sendLookAndFeelChange();
        }
    }

    void SarnClientWnd::currentViewChanged (std::shared_ptr<cmn::ViewBase> view)
    {
        if (auto* editorView = dynamic_cast<SongDocEditor*> (view.get()))
            editorView->refreshCommandButtons();
    }

    void SarnClientWnd::firstEditorShown()
    {
        if (auto* global = SarnGlobal::getInstanceWithoutCreating())
            if (auto vorn = global->getVornHost())
                if (! vorn->getDeviceManager().isActive())
                    vorn->getDeviceManager().setActive (true);

        juce::Component::SafePointer<SarnClientWnd> safe (this);
        auto continuation = [safe]
        {
            if (safe != nullptr)
                safe->runQuickStartContinuation();
        };

        auto* app = SarnGlobal::getInstanceWithoutCreating();
        auto* settings = app != nullptr ? app->getSettings() : nullptr;

        if (settings != nullptr && settings->getBoolValue (dontShowQuickStartKey, false))
        {
            juce::MessageManager::callAsync (continuation);
            return;
        }

        if (auto* editorView = dynamic_cast<SongDocEditor*> (getCurrentView().get()))
            editorView->showQuickStart (continuation);
        else
            juce::MessageManager::callAsync (continuation);
    }

    void SarnClientWnd::runQuickStartContinuation()
    {
        if (auto* editorView = dynamic_cast<SongDocEditor*> (getCurrentView().get()))
        {
            editorView->applyOpenFlags (pendingOpenFlags);
            pendingOpenFlags = 0;
        }

        auto* app = SarnGlobal::getInstanceWithoutCreating();
        auto* settings = app != nullptr ? app->getSettings() : nullptr;

        if (settings == nullptr || settings->getBoolValue (deviceSelectedKey, false))
            return;

        juce::MessageManager::callAsync ([]
        {
            auto* global = SarnGlobal::getInstanceWithoutCreating();

            if (global == nullptr)
                return;

            global->askUserForAudioDeviceSelect ([]
            {
                if (auto* g = SarnGlobal::getInstanceWithoutCreating())
                {
                    if (auto* s = g->getSettings())
                        s->setValue (deviceSelectedKey, true);

                    g->invokeCommandAsync (optionsDevicesCommandId);
                }
            });
        });
    }

    bool SarnClientWnd::showDocument (std::shared_ptr<cmn::DocBase> document, int openFlags)
    {
        pendingOpenFlags = openFlags;

        // The players of the document that goes leave the audio device; the one shown again keeps
        // them (no change of document attaches them anew).
        if (currentSongDocument != nullptr && currentSongDocument != document)
        {
            if (auto vorn = currentSongDocument->getVornProcessor())
            {
                vorn->setPlayHead (nullptr);
                vorn->detachFromAudioDevice();
            }

            if (auto host = currentSongDocument->getPlgHostProcessor())
                host->detachFromAudioDevice();

            if (auto settings = std::dynamic_pointer_cast<SarnLobbyView> (getLobbyView()))
                settings->suspendedDocumentLeft();
        }

        switchView (editorView, document, true, 0, 0);

        if (auto songDocument = std::dynamic_pointer_cast<SongDoc> (document))
            currentSongDocument = songDocument;

        if (currentSongDocument != nullptr)
            if (auto vorn = currentSongDocument->getVornProcessor())
                vorn->setPlayHead (&currentSongDocument->getTransport());

        return true;
    }

    //==============================================================================
    void SarnClientWnd::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xffffa500));
    }

    //==============================================================================
    int SarnClientWnd::getRendererInUse()
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();

        if (app == nullptr || app->getMainWindow() == nullptr)
            return 0;

        if (app->getRendererId() == cmn::AppBase::openGLRenderer)
            return juce::jmax (0, app->getAvailableRenderers().indexOf ("OpenGL Renderer"));

        return app->getNativeRenderingEngine();
    }

    void SarnClientWnd::postCommand (int commandId)
    {
        ActionManager* actions = currentSongDocument != nullptr ? &currentSongDocument->getActionManager() : nullptr;

        if (actions == nullptr)
            if (auto* app = SarnGlobal::getInstanceWithoutCreating())
                actions = app->getActionManager();

        if (actions != nullptr)
            actions->postAction (std::make_shared<ActionContextBase> (commandId));
    }

    void SarnClientWnd::getAllCommands (juce::Array<juce::CommandID>& commands)
    {
        for (auto id : ownCommands)
            commands.add (id);

        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
        {
            const auto renderers = app->getAvailableRenderers();

            for (int i = 0; i < juce::jmin (maxRenderers, renderers.size()); ++i)
                commands.add (firstRendererCommandId + i);
        }
    }

    void SarnClientWnd::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();

        if (app == nullptr)
            return;

        const auto renderers = app->getAvailableRenderers();
        const int rendererIndex = id - firstRendererCommandId;
        const int flags = juce::ApplicationCommandInfo::dontTriggerVisualFeedback;

        if (juce::isPositiveAndBelow (rendererIndex, juce::jmin (maxRenderers, renderers.size())))
        {
            const auto& name = renderers[rendererIndex];
            info.setInfo ("Use " + name, "Uses the " + name + " engine to render the UI", "General", flags);
            info.setTicked (rendererIndex == getRendererInUse());
        }
        else if (id == repaintDisplayCommandId)
        {
            info.setInfo ("Toggle repaint display", {}, "General", flags);
            info.setTicked (isRepaintDisplayOn());
        }
        else if (id == forceDirect2DViaDCCommandId)
        {
            info.setInfo ("Force D2D draw via DC", {}, "General", flags);
            info.setTicked (forceDirect2DViaDC);
        }
        else if (isPostedCommand (id))
        {
            if (auto* actions = app->getActionManager())
                actions->getCommandInfo (id, info);
        }
        else
        {
            app->getCommandInfo (id, info);
        }
    }

    bool SarnClientWnd::perform (const InvocationInfo& invocation)
    {
        const int id = invocation.commandID;
        auto* app = SarnGlobal::getInstanceWithoutCreating();

        if (isPostedCommand (id))
        {
            postCommand (id);
            return true;
        }

        if (id == repaintDisplayCommandId)
        {
            cmn::AppBase::setRepaintDisplay (isRepaintDisplayOn() ? 0 : 1);
            return true;
        }

        if (id == forceDirect2DViaDCCommandId)
        {
            forceDirect2DViaDC = ! forceDirect2DViaDC;
            return true;
        }

        const int rendererIndex = id - firstRendererCommandId;

        if (app != nullptr && juce::isPositiveAndBelow (rendererIndex, juce::jmin (maxRenderers, app->getAvailableRenderers().size())))
        {
            app->setRenderer (rendererIndex);
            return true;
        }

        return false;
    }
}
