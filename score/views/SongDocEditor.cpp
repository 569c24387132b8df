#include "score/views/SongDocEditor.h"
#include "app/AppSettings.h"
#include "commands/app/SarnQuickStartWizard.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/SongDoc.h"
#include "score/model/Song.h"
#include "score/views/EditorView.h"
#include "score/views/Player3DView.h"
#include "score/views/ScoreView.h"
#include "score/views/SongViewsHost.h"
#include "score/views/TablatureEditor.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    SongDocEditor::SongDocEditor (std::shared_ptr<SongDoc> doc)
        : cmn::EditorViewBase (doc), songDocument (doc), toolbar (doc)
    {
        setWantsKeyboardFocus (true);
        toolbar.setVisible (true);
        addAndMakeVisible (toolbar);

        if (songDocument != nullptr)
            songDocument->addChangeListener (this);

        setSize (initialWidth, initialHeight);
        SongViewsHost::getInstance().setActiveEditor (this);

        if (viewMode != editorMode)
            setViewMode (editorMode, {});

        updateTitle();
    }

    SongDocEditor::~SongDocEditor()
    {
        auto& host = SongViewsHost::getInstance();

        if (host.getActiveEditor() == this)
            host.setActiveEditor (nullptr);

        if (songDocument != nullptr)
            songDocument->removeChangeListener (this);

        if (currentView != nullptr)
        {
            // The application's command manager must not keep a view that goes away.
            if (auto* commands = host.getCommandManager())
                if (commands->getFirstCommandTarget (songRemarksCommand) == currentView.get())
                    commands->setFirstCommandTarget (nullptr);

            removeChildComponent (currentView.get());
            currentView->deactivate();
        }

        currentView.reset();
    }

    //==============================================================================
    void SongDocEditor::setViewMode (int mode, const juce::String& message)
    {
        if (mode == viewMode || songDocument == nullptr)
            return;

        auto oldView = currentView;
        std::shared_ptr<BaseSongView> newView;
        int mask = 0;

        switch (mode)
        {
            case editorMode:    newView = std::make_shared<EditorView> (songDocument); mask = editorMask; break;
            case player3dMode:  newView = std::make_shared<Player3DView> (songDocument); mask = player3dMask; break;
            case viewerMode:    newView = std::make_shared<ScoreView> (songDocument); mask = viewerMask; break;
            default:            return;
        }

        if (oldView != nullptr)
        {
            removeChildComponent (oldView.get());
            oldView->deactivate();
        }

        auto& actions = songDocument->getActionManager();

        if (actions.getMask() != mask)
            actions.setMask (mask);

        auto& host = SongViewsHost::getInstance();

        if (auto* commands = host.getCommandManager())
            commands->setFirstCommandTarget (newView.get());

        newView->activate();
        newView->setVisible (true);
        addAndMakeVisible (newView.get());

        viewMode = mode;
        currentView = newView;

        if (mode == player3dMode || mode == viewerMode)
            songDocument->updateViews (0);

        resized();

        juce::WeakReference<SongDocEditor> weakThis (this);
        juce::MessageManager::callAsync ([weakThis]
        {
            if (auto* editor = weakThis.get())
                editor->menuItemsChanged();
        });

        repaint();
        toolbar.setViewMode (mode);
        toolbar.updateButtons();

        if (message.isNotEmpty())
            host.showSplashMessage (message);
    }

    void SongDocEditor::updateTitle()
    {
        if (songDocument != nullptr)
            SongViewsHost::getInstance().updateMainWindowTitle (songDocument->getDisplayName(), songDocument->getFilePath(),
                                                                songDocument->isChanged(), {});
    }

    void SongDocEditor::activate (int layoutFlags)
    {
        if (songDocument == nullptr)
            return;

        SongViewsHost::getInstance().setActiveEditor (this);
        songDocument->createEditorsIfMissing();

        if (auto& tablature = songDocument->getTablatureEditor(); tablature != nullptr && tablature->isVisible())
        {
            juce::Component::SafePointer<juce::Component> weakTablature (tablature.get());
            juce::MessageManager::callAsync ([weakTablature]
            {
                if (auto* t = weakTablature.getComponent())
                    if (t->isShowing())
                        t->grabKeyboardFocus();
            });
        }

        juce::WeakReference<SongDocEditor> weakThis (this);
        juce::MessageManager::callAsync ([weakThis, layoutFlags]
        {
            auto* editor = weakThis.get();

            if (editor == nullptr || editor->songDocument == nullptr)
                return;

            if (editor->viewMode != 0 && editor->currentView != nullptr)
                editor->currentView->applyLayoutFlags (layoutFlags);

            if (auto& song = editor->songDocument->getSong())
                if (song->getRemarks().isNotEmpty() && song->isShowRemarks())
                    SongViewsHost::getInstance().invokeCommand (songRemarksCommand, true);
        });
    }

    void SongDocEditor::activated()
    {
        SongViewsHost::getInstance().setActiveEditor (this);
        refreshToolbar();
    }

    void SongDocEditor::refreshToolbar()
    {
        toolbar.updateButtons();
    }

    void SongDocEditor::applyOpenFlags (int flags)
    {
        appliedOpenFlags = flags;
        ++numOpenFlagsApplied;
        activate (flags);
    }

    void SongDocEditor::refreshCommandButtons()
    {
        refreshToolbar();
        menuItemsChanged();
    }

    void SongDocEditor::showQuickStart (std::function<void()> continuation)
    {
        // The wizard runs the continuation once it closes (also when it cannot show at all).
        showQuickStartWizard (this, continuation != nullptr ? continuation : [] {});
    }

    bool SongDocEditor::canCloseDocument (bool mayAskUser)
    {
        if (songDocument == nullptr || ! mayAskUser)
            return true;

        return songDocument->askSaveChanges() == 0;
    }

    void SongDocEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        if (songDocument != nullptr && source == songDocument.get())
            updateTitle();
    }

    //==============================================================================
    juce::StringArray SongDocEditor::getMenuBarNames()
    {
        return SongViewsHost::getInstance().getMenuBarNames (songDocument.get());
    }

    juce::PopupMenu SongDocEditor::getMenuForIndex (int, const juce::String& menuName)
    {
        return SongViewsHost::getInstance().getMenuForName (songDocument.get(), menuName);
    }

    void SongDocEditor::menuItemSelected (int id, int)
    {
        if (songDocument == nullptr)
            return;

        if (id >= firstRecentItem && id <= lastRecentItem)
        {
            auto* settings = DocumentHost::getInstance().getSettings();

            if (settings == nullptr)
                return;

            const auto file = settings->getRecentDocuments().getFile (id - firstRecentItem);

            // A recent song opens like any other file: through the application's one dispatcher.
            if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
            {
                const auto path = file.getFullPathName();
                juce::MessageManager::callAsync ([path] { SongViewsHost::getInstance().openFile (path); });
            }
        }
        else if (id >= firstMarkerItem && id <= lastTrackItem)
        {
            SongViewsHost::getInstance().handleDocumentMenuItem (*songDocument, id);
        }
    }

    //==============================================================================
    void SongDocEditor::lookAndFeelChanged()
    {
        if (currentView != nullptr)
            currentView->lookAndFeelChanged();
    }

    void SongDocEditor::paint (juce::Graphics& g)
    {
        auto& lf = getLookAndFeel();
        const auto strip = juce::jmin (getHeight(), lf.getDefaultMenuBarHeight());
        g.setColour (findColour (juce::PopupMenu::backgroundColourId));
        g.fillRect (0, 0, getWidth(), strip);
    }

    void SongDocEditor::resized()
    {
        auto w = getWidth(), h = getHeight();
        int m = 0;

        if (! SongViewsHost::getInstance().mainWindowHasOwnMenuBar())
            m = juce::jmin (h, getLookAndFeel().getDefaultMenuBarHeight());

        h -= m;

        const auto u = (double) cmn::getAppLookAndFeel().lineHeight;
        const auto a = (int) std::nearbyint (1.7 * u);
        const auto b = (int) std::nearbyint (a + 0.03333 * u);
        const auto t = juce::jmax (0, (int) std::nearbyint (1.25 * b));

        toolbar.setBounds (0, m, w, t);

        if (currentView != nullptr)
            currentView->setBounds (0, m + juce::jmin (h, t), w, h - juce::jmin (h, t));
    }
}
