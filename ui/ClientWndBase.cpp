#include "ui/ClientWndBase.h"
#include "app/AppBase.h"
#include "ui/LobbyViewBase.h"

namespace cmn
{
    namespace
    {
        AppBase* getAppBase()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }

        // Slides start fast and come to rest at their place.
        constexpr double slideStartSpeed = 12.0, slideEndSpeed = 0.0;
    }

    ClientWndBase::ClientWndBase (bool isMainWindow) : mainWindow (isMainWindow)
    {
    }

    ClientWndBase::~ClientWndBase()
    {
        auto* app = getAppBase();

        if (app != nullptr)
            if (auto* dialog = app->getFullClientDialog())
                dialog->exitModalState (0);

        animator.removeChangeListener (this);
        animator.cancelAllAnimations (false);

        if (mainWindow && app != nullptr && app->getMainClientWindow() == this)
            app->setMainClientWindow (nullptr);

        if (editor != nullptr)
            editor->removeChangeListener (this);

        pendingView.reset();
        currentView.reset();
        removeAllChildren();
        lobby.reset();
        editor.reset();
        welcome.reset();
        updateChecker.reset();
        scheduledAction = nullptr;
    }

    //==============================================================================
    bool ClientWndBase::initialise()
    {
        setOpaque (true);
        updateChecker = std::make_unique<LatestVersionChecker> (getUpdateFeedUrl(), this);

        if (mainWindow)
            if (auto* app = getAppBase())
                app->setMainClientWindow (this);

        setBounds (getX(), getY(), initialWidth, initialHeight);
        animator.addChangeListener (this);
        return true;
    }

    void ClientWndBase::scheduleQuit()
    {
        scheduledAction = []
        {
            if (auto* app = getAppBase())
                app->systemRequestedQuit();
        };
    }

    void ClientWndBase::runScheduledAction()
    {
        auto action = std::move (scheduledAction);
        scheduledAction = nullptr;

        if (action != nullptr)
            action();
    }

    void ClientWndBase::requestQuit()
    {
        scheduleQuit();

        // The quit waits for the settings view to be left; without one it runs next.
        if (viewState != settingsView && pendingView == nullptr)
        {
            juce::Component::SafePointer<ClientWndBase> safe (this);

            juce::MessageManager::callAsync ([safe]
            {
                if (safe != nullptr)
                    safe->runScheduledAction();
            });
        }
    }

    std::shared_ptr<DocBase> ClientWndBase::getCurrentDocument()
    {
        return editor != nullptr ? editor->getDocument() : std::shared_ptr<DocBase>();
    }

    bool ClientWndBase::canCloseDocument (bool mayAskUser)
    {
        return editor == nullptr || editor->canCloseDocument (mayAskUser);
    }

    std::shared_ptr<ViewBase> ClientWndBase::getWelcomeView()
    {
        if (welcome == nullptr)
            welcome = createWelcomeView();

        return welcome;
    }

    //==============================================================================
    void ClientWndBase::bringViewToFront (juce::Component& view)
    {
        view.toFront (juce::Component::getCurrentlyModalComponent() == nullptr);
    }

    void ClientWndBase::switchView (int kind, std::shared_ptr<DocBase> document, bool animate, int sheetId, int pageId)
    {
        if (animator.isAnimating())
        {
            animator.cancelAllAnimations (true);
            finishSwitch();
        }

        const int w = getWidth(), h = getHeight();
        const juce::Rectangle<int> inPlace (0, 0, w, h);

        if (editor != nullptr)
            editor->transitionStarted();

        std::shared_ptr<ViewBase> pending;

        if (kind == settingsView)
        {
            auto newLobby = createLobbyView();

            if (newLobby != nullptr)
            {
                newLobby->initialise (sheetId, pageId, this);
                addChildComponent (*newLobby);
                pending = newLobby;
            }
        }
        else if (kind == welcomeView)
        {
            pending = getWelcomeView();
        }
        else if (kind == editorView)
        {
            if (editor != nullptr && editor->getDocument() == document)
            {
                pending = editor;
                editor->setBounds (inPlace);
                editor->setVisible (true);

                if (welcome != nullptr && welcome->getParentComponent() == this)
                    welcome->toBehind (editor.get());
            }
            else if (auto newEditor = createEditorView (document))
            {
                newEditor->addChangeListener (this);
                addChildComponent (*newEditor);
                newEditor->setBounds (inPlace);

                if (viewState == settingsView && lobby != nullptr)
                {
                    newEditor->toBehind (lobby.get());
                    newEditor->setVisible (true);
                }

                pending = newEditor;
            }
        }

        // Nothing to switch to (a document this window does not edit): the current view stays.
        if (pending == nullptr || pending == currentView)
        {
            if (editor != nullptr)
                editor->transitionFinished();

            return;
        }

        pendingView = pending;

        if (pending->getParentComponent() != this)
            addChildComponent (*pending);

        if (pending == welcome)
        {
            welcome->setBounds (inPlace);
            welcome->setVisible (true);
        }

        juce::Component* mover = nullptr;
        juce::Rectangle<int> target;
        const bool pendingIsLobby = dynamic_cast<LobbyViewBase*> (pending.get()) != nullptr;
        const bool currentIsLobby = currentView != nullptr && dynamic_cast<LobbyViewBase*> (currentView.get()) != nullptr;
        const bool currentIsEditor = currentView != nullptr && currentView == editor;

        if (pendingIsLobby)
        {
            if (mainWindow)
                setMainMenuBar (nullptr);

            if (editor != nullptr)
                editor->setCoveredBySettings (true);

            pending->setBounds (-(w + 1), 0, w, h);
            pending->setVisible (true);
            bringViewToFront (*pending);
            mover = pending.get();
            target = inPlace;
        }
        else if (currentIsLobby)
        {
            mover = currentView.get();
            target = { -(w + 1), 0, w, h };
        }
        else if (dynamic_cast<EditorViewBase*> (pending.get()) != nullptr && pending != editor)
        {
            pending->setBounds (w + 1, 0, w, h);
            pending->setVisible (true);
            bringViewToFront (*pending);
            mover = pending.get();
            target = inPlace;
        }
        else if (currentIsEditor)
        {
            mover = editor.get();
            target = { w + 1, 0, w, h };
        }

        viewState = idle;

        if (animate && isShowing())
        {
            if (currentView != nullptr)
                currentView->transitionStarted();

            pending->transitionStarted();

            if (mover != nullptr)
            {
                viewState = sliding;
                animator.animateComponent (mover, target, 1.0f, slideDurationMs, true, slideStartSpeed, slideEndSpeed);
                return;
            }
        }
        else if (mover != nullptr)
        {
            mover->setBounds (target);
        }

        finishSwitch();
    }

    void ClientWndBase::finishSwitch()
    {
        if (pendingView == nullptr)
            return;

        const auto documentBefore = getCurrentDocument();
        const auto leaving = currentView;
        const bool leavingLobby = leaving != nullptr && dynamic_cast<LobbyViewBase*> (leaving.get()) != nullptr;

        if (leaving != nullptr)
        {
            if (leavingLobby && editor != nullptr)
                editor->setCoveredBySettings (false);

            leaving->toBack();
            leaving->setVisible (false);
        }

        auto dropLobby = [this]
        {
            if (lobby != nullptr)
            {
                removeChildComponent (lobby.get());
                lobby.reset();
            }
        };

        if (pendingView == welcome)
        {
            viewState = welcomeView;
            currentView = welcome;

            if (editor != nullptr)
            {
                editor->removeChangeListener (this);
                removeChildComponent (editor.get());
                editor.reset();
            }

            dropLobby();
        }
        else if (auto* pendingEditor = dynamic_cast<EditorViewBase*> (pendingView.get()))
        {
            viewState = editorView;

            if (pendingEditor != editor.get())
            {
                if (editor != nullptr)
                {
                    editor->removeChangeListener (this);
                    removeChildComponent (editor.get());
                }

                editor = std::static_pointer_cast<EditorViewBase> (pendingView);
            }

            currentView = editor;
            dropLobby();
        }
        else if (auto newLobby = std::dynamic_pointer_cast<LobbyViewBase> (pendingView))
        {
            viewState = settingsView;

            if (lobby != nullptr && lobby != newLobby)
                dropLobby();

            lobby = newLobby;
            currentView = lobby;
        }

        pendingView.reset();

        const auto documentAfter = getCurrentDocument();

        if (documentAfter != documentBefore)
            currentDocumentChanged (documentAfter);

        auto* app = getAppBase();
        currentView->activated();
        currentView->setVisible (true);
        bringViewToFront (*currentView);

        if (mainWindow)
        {
            auto* model = currentView->getMenuBarModel();
            setMainMenuBar (model);

            if (model != nullptr && app != nullptr)
                model->setApplicationCommandManagerToWatch (&app->getCommandManager());
        }

        resized();
        currentView->transitionFinished();

        if (currentView != leaving)
        {
            if (app != nullptr)
            {
                // Shortcut keys do not act while the settings view is shown.
                auto* keys = getShortcutKeyListener();

                if (keys != nullptr && viewState == settingsView)
                    removeKeyListener (keys);
                else if (keys != nullptr && leavingLobby)
                    addKeyListener (keys);
            }

            currentViewChanged (currentView);
        }

        if (firstEditor && currentView != nullptr && currentView == editor)
        {
            firstEditor = false;
            juce::Component::SafePointer<ClientWndBase> safe (this);

            juce::MessageManager::callAsync ([safe]
            {
                if (safe == nullptr || ! (safe->isShowing() || safe->isOnDesktop()))
                    return;

                if (auto view = safe->currentView)
                {
                    if (view->isShowing())
                        view->grabKeyboardFocus();

                    if (auto* model = dynamic_cast<juce::MenuBarModel*> (view.get()))
                        model->menuItemsChanged();
                }

                safe->firstEditorShown();
            });
        }

        if (leavingLobby && currentView != leaving)
        {
            juce::Component::SafePointer<ClientWndBase> safe (this);

            juce::MessageManager::callAsync ([safe]
            {
                if (safe != nullptr)
                    safe->runScheduledAction();
            });
        }
    }

    void ClientWndBase::showWelcomeView()
    {
        auto view = getWelcomeView();

        if (view == nullptr)
            return;

        if (view->getParentComponent() != this)
            addChildComponent (*view);

        view->setBounds (getLocalBounds());
        pendingView = view;
        finishSwitch();
    }

    void ClientWndBase::showLobbyPageAsync (int sheetId, int pageId)
    {
        juce::Component::SafePointer<ClientWndBase> safe (this);

        juce::MessageManager::callAsync ([safe, sheetId, pageId]
        {
            if (safe == nullptr)
                return;

            if (safe->lobby != nullptr)
                safe->lobby->showSheetPage (sheetId, pageId);
            else
                safe->switchView (settingsView, safe->getCurrentDocument(), true, sheetId, pageId);
        });
    }

    void ClientWndBase::closeLobbyView()
    {
        if (viewState != settingsView)
            return;

        if (editor != nullptr)
            switchView (editorView, editor->getDocument(), true, 0, 0);
        else
            switchView (welcomeView, {}, true, 0, 0);
    }

    void ClientWndBase::setMainMenuBar (juce::MenuBarModel* model)
    {
        auto* app = getAppBase();

        if (app == nullptr)
            return;

        for (juce::Component* c = app->getMainWindow(); c != nullptr; c = c->getParentComponent())
        {
            if (auto* window = dynamic_cast<juce::DocumentWindow*> (c))
            {
                window->setMenuBar (model);

                if (auto* bar = window->getMenuBarComponent())
                    bar->setEnabled (true);

                break;
            }
        }

        if (model != nullptr)
            model->menuItemsChanged();
    }

    //==============================================================================
    void ClientWndBase::parentHierarchyChanged()
    {
        if (getParentComponent() == nullptr && mainWindow)
        {
            setMainMenuBar (nullptr);

            if (auto* app = getAppBase())
                app->setRenderer (AppBase::noRenderer);
        }
    }

    void ClientWndBase::lookAndFeelChanged()
    {
        // Views that are not children at the moment miss the change the hierarchy passes on.
        for (juce::Component* view : { (juce::Component*) welcome.get(), (juce::Component*) editor.get(),
                                       (juce::Component*) lobby.get() })
            if (view != nullptr && view->getParentComponent() != this)
                view->sendLookAndFeelChange();
    }

    void ClientWndBase::resized()
    {
        if (currentView != nullptr)
            currentView->setBounds (getLocalBounds());

        if (auto* app = getAppBase())
            if (auto* dialog = app->getFullClientDialog())
                dialog->setBounds (getLocalBounds());
    }

    void ClientWndBase::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        if (source == &animator && ! animator.isAnimating())
            finishSwitch();
    }

    juce::ApplicationCommandTarget* ClientWndBase::getNextCommandTarget()
    {
        return findFirstTargetParentComponent();
    }

    void ClientWndBase::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& result)
    {
        if (auto* app = getAppBase())
            app->getCommandInfo (commandId, result);
    }

    void ClientWndBase::versionCheckFinished (LatestVersionChecker& checker)
    {
        if (checker.isNewerVersionFound() && checker.mayOfferUpdate())
        {
            checker.offerUpdate();
            return;
        }

        if (auto* app = getAppBase())
            AppBase::showInfoAsync (app, juce::String ("The current version of \"_APP_\" is up to date.")
                                             .replace ("_APP_", app->getApplicationName()));
    }

    juce::KeyListener* ClientWndBase::getShortcutKeyListener()
    {
        auto* app = getAppBase();
        return app != nullptr ? app->getCommandManager().getKeyMappings() : nullptr;
    }
}
