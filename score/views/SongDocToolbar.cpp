#include "score/views/SongDocToolbar.h"
#include "editor/TransportEditor.h"
#include "editor/TransportIndicator.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventBase.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/MidiPlayerEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Song.h"
#include "score/views/SongViewsHost.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        // Icons of the buttons.
        constexpr int mainMenuIcon = 1662, openIcon = 71, saveIcon = 146, undoIcon = 1707, redoIcon = 1685,
                      tunerIcon = 168, editorModeIcon = 108, viewerModeIcon = 109, mode3dIcon = 107;

        // The meter's gain range and its silent floor, in decibels.
        constexpr double meterMaxDb = 12.0, meterMinDb = -40.0, meterMinusInfinityDb = -100.0;
        constexpr int meterChannels = 2;

        constexpr int playerStarted = 1, playerStopped = 2;
        constexpr int viewsResetUpdate = 5, trackStateFlag = 0x10;

        int nearest (double x)      { return (int) std::nearbyint (x); }
    }

    SongDocToolbar::SongDocToolbar (std::shared_ptr<SongDoc> doc) : document (std::move (doc))
    {
        auto* actions = document != nullptr ? &document->getActionManager() : nullptr;
        auto description = [actions] (int id) { return actions != nullptr ? actions->getActionDescription (id) : juce::String(); };
        auto name = [actions] (int id) { return actions != nullptr ? actions->getActionName (id) : juce::String(); };

        mainMenuButton = makeButton (mainMenuIcon, mainMenuText);
        openButton = makeButton (openIcon, description (openCommand));
        saveButton = makeButton (saveIcon, description (saveCommand));
        undoButton = makeButton (undoIcon, description (undoCommand));
        redoButton = makeButton (redoIcon, description (redoCommand));
        tunerButton = makeButton (tunerIcon, description (tunerCommand));

        // The position indicator: the document's transport bar keeps it up to date.
        indicator = std::make_unique<TransportIndicator>();
        addAndMakeVisible (indicator.get());

        if (document != nullptr)
        {
            document->createEditorsIfMissing();

            if ((indicatorOwner = document->getTransportEditor()) != nullptr)
                indicatorOwner->addIndicator (indicator.get());
        }

        levelMeter = std::make_unique<cmn::LevelWatcher::MeterComp> (juce::Colours::transparentBlack, meterMaxDb, meterMinDb,
                                                                     meterMinusInfinityDb, meterChannels);

        if (auto* watcher = SongViewsHost::getInstance().getMasterLevelWatcher())
            levelMeter->setLevelWatcher (watcher);

        levelMeter->addListener (this);
        addAndMakeVisible (levelMeter.get());

        if (auto master = getMasterTrack())
            levelMeter->setGain (master->getVolumeDb(), false);

        viewModeGroup = std::make_unique<cmn::SvgButtonsGroup>();
        viewModeGroup->addButton (2, editorModeIcon, name (editorModeCommand));
        viewModeGroup->addButton (5, viewerModeIcon, name (viewerModeCommand));
        viewModeGroup->addButton (4, mode3dIcon, name (mode3dCommand));
        viewModeGroup->addListener (this);
        addAndMakeVisible (viewModeGroup.get());

        if (document != nullptr)
        {
            document->addChangeListener (this);

            auto& bus = document->getActionManager().getEventManager();
            bus.addListener (EventBase::updateType, this);
            bus.addListener (EventBase::midiPlayerType, this);
            bus.addListener (EventBase::postExecutionType, this);

            if ((listenedMasterTrack = getMasterTrack()) != nullptr)
                listenedMasterTrack->addListener (this);
        }

        computeSizes();
        updateButtons();
        resized();
    }

    SongDocToolbar::~SongDocToolbar()
    {
        if (indicatorOwner != nullptr)
            indicatorOwner->removeIndicator (indicator.get());

        if (listenedMasterTrack != nullptr)
            listenedMasterTrack->removeListener (this);

        if (document != nullptr)
        {
            auto& bus = document->getActionManager().getEventManager();
            bus.removeListener (EventBase::updateType, this);
            bus.removeListener (EventBase::midiPlayerType, this);
            bus.removeListener (EventBase::postExecutionType, this);
            document->removeChangeListener (this);
        }

        viewModeGroup->removeListener (this);
    }

    std::unique_ptr<cmn::SvgDrawableButton> SongDocToolbar::makeButton (int iconResourceId, const juce::String& tooltip)
    {
        auto button = std::make_unique<cmn::SvgDrawableButton> (iconResourceId, 0.15f, juce::DrawableButton::ImageFitted, 0.9f, false);
        button->setTooltip (tooltip);
        button->setWantsKeyboardFocus (false);
        button->addListener (this);
        addChildComponent (button.get());
        return button;
    }

    std::shared_ptr<Track> SongDocToolbar::getMasterTrack() const
    {
        if (document != nullptr)
            if (auto& song = document->getSong())
                return song->getMasterTrack();

        return {};
    }

    //==============================================================================
    void SongDocToolbar::setViewMode (int mode)
    {
        editorMode = (mode == 2);
        resized();
    }

    void SongDocToolbar::updateButtons()
    {
        if (document == nullptr)
            return;

        auto& actions = document->getActionManager();

        if (newSongButton != nullptr)
            actions.updateCommandControl (*newSongButton, newSongCommand, false);

        actions.updateCommandControl (*openButton, openCommand, false);
        actions.updateCommandControl (*saveButton, saveCommand, false);

        // Playing: the player plays or counts in (the document's own question), or its
        // sequencer still runs.
        const auto playing = document->isPlaying() || document->getMidiPlayer().isRunning();

        undoButton->setEnabled (actions.canUndo() && ! playing);
        redoButton->setEnabled (actions.canRedo() && ! playing);

        const auto activeMode = SongViewsHost::getInstance().getActiveViewMode();

        for (int i = 0; i < viewModeGroup->getNumButtons(); ++i)
        {
            auto* button = viewModeGroup->getButton (i);
            const auto id = i == 0 ? 2 : (i == 1 ? 5 : 4);
            button->setToggleState (id == activeMode, juce::dontSendNotification);
        }

        actions.updateCommandControl (*tunerButton, tunerCommand, false);
    }

    int SongDocToolbar::getCommandId (juce::Component* c) const
    {
        if (c == nullptr)                   return -1;
        if (c == mainMenuButton.get())      return mainMenuCommand;
        if (c == newSongButton.get())       return newSongCommand;
        if (c == openButton.get())          return openCommand;
        if (c == saveButton.get())          return saveCommand;
        if (c == undoButton.get())          return undoCommand;
        if (c == redoButton.get())          return redoCommand;
        if (c == tunerButton.get())         return tunerCommand;
        return -1;
    }

    void SongDocToolbar::postCommand (int commandId)
    {
        juce::MessageManager::callAsync ([commandId] { SongViewsHost::getInstance().invokeCommand (commandId, true); });
    }

    void SongDocToolbar::buttonClicked (juce::Button* button)
    {
        const auto id = getCommandId (button);

        if (id >= 0)
            postCommand (id);
    }

    void SongDocToolbar::groupButtonClicked (int buttonId)
    {
        switch (buttonId)
        {
            case 2: postCommand (editorModeCommand); break;
            case 4: postCommand (mode3dCommand); break;
            case 5: postCommand (viewerModeCommand); break;
            default: break;
        }
    }

    void SongDocToolbar::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        if (document != nullptr && source == document.get())
            updateButtons();
    }

    void SongDocToolbar::onEvent (EventBase& event)
    {
        switch (event.getType())
        {
            case EventBase::postExecutionType:
                updateButtons();
                break;

            case EventBase::midiPlayerType:
                if (auto* e = dynamic_cast<MidiPlayerEvent*> (&event))
                    if (e->getKind() == playerStarted || e->getKind() == playerStopped)
                        updateButtons();
                break;

            case EventBase::updateType:
                if (auto* e = dynamic_cast<UpdateEvent*> (&event))
                    if (e->getKind() == viewsResetUpdate && (e->getFlags() & trackStateFlag) != 0)
                        updateButtons();
                break;

            default:
                break;
        }
    }

    //==============================================================================
    void SongDocToolbar::trackVolumeChanged (Track& track)
    {
        auto master = getMasterTrack();

        if (master != nullptr && &track == master.get())
            levelMeter->setGain (track.getVolumeDb(), false);
    }

    void SongDocToolbar::gainChanged (cmn::LevelWatcher::MeterCompBase* source, float db)
    {
        if (source != levelMeter.get())
            return;

        if (auto master = getMasterTrack())
            master->setVolumeDb (db, juce::sendNotificationAsync);
    }

    void SongDocToolbar::gainDragEnded (cmn::LevelWatcher::MeterCompBase* source, float startDb, float endDb)
    {
        if (source != levelMeter.get() || document == nullptr)
            return;

        if (auto master = getMasterTrack())
            document->getActionManager().runTrackSetVolume (master->getNumber(), endDb, startDb);
    }

    //==============================================================================
    void SongDocToolbar::computeSizes()
    {
        const auto u = (double) cmn::getAppLookAndFeel().lineHeight;
        buttonSize = nearest (nearest (1.7 * u) + 0.03333 * u) - 2;
        indicatorWidth = indicator != nullptr ? cmn::uiScaleY (17.0f) : 0;
        groupWidth = nearest (1.4 * buttonSize * viewModeGroup->getNumButtons());
        meterWidth = levelMeter != nullptr ? cmn::uiScaleY (10.0f) : 0;
    }

    void SongDocToolbar::lookAndFeelChanged()
    {
        computeSizes();
        resized();
    }

    void SongDocToolbar::paint (juce::Graphics& g)
    {
        auto& lf = cmn::getAppLookAndFeel();
        g.fillAll (lf.toolbarColour);
        g.setColour (lf.outlineColour);
        g.fillRect (0, getHeight() - juce::jmin (getHeight(), 1), getWidth(), juce::jmin (getHeight(), 1));
    }

    void SongDocToolbar::resized()
    {
        const auto s = buttonSize;
        const auto b = s / 2;
        const auto c = getWidth() - 2 * b;
        const auto f = getHeight() - 4;

        for (auto* button : { mainMenuButton.get(), openButton.get(), saveButton.get(), undoButton.get(),
                              redoButton.get(), tunerButton.get() })
            button->setVisible (false);

        viewModeGroup->setVisible (false);
        levelMeter->setVisible (false);

        if (indicator != nullptr)
            indicator->setVisible (false);

        if (c <= 0 || f <= 0)
            return;

        const auto sideWidth = c / 2 - indicatorWidth / 2;

        if (indicator != nullptr)
        {
            indicator->setBounds (b + (c - indicatorWidth) / 2, f / 12 + 2, indicatorWidth, f - 2 * (f / 12));
            indicator->setVisible (true);
        }

        int buttonY = 2, buttonHeight = f;

        if (f > s)
        {
            buttonY = (f - s) / 2 + 2;
            buttonHeight = f - 2 * ((f - s) / 2);
        }

        // Left: main menu, the open/save/undo/redo block, the tuner.
        auto x = b;
        auto left = sideWidth;

        if (s < left)
        {
            const auto w = juce::jmin (left, s);
            mainMenuButton->setBounds (x, buttonY, w, buttonHeight);
            mainMenuButton->setVisible (true);
            x += w;
            left -= w;
            const auto gap = juce::jmin (left, s / 2);
            x += gap;
            left -= gap;
        }

        const auto v = 5 * s / 2 + 4 * s;
        const auto tunerFits = v + 2 * s < left;

        if (v < left)
        {
            const auto block = juce::jmin (left, v);
            const auto g = juce::jmin (s / 2, block - 4 * s);
            auto bx = x + juce::jmin (block, (block - 4 * s - g) / 2);

            auto place = [&] (juce::Component& button, bool show)
            {
                button.setBounds (bx, buttonY, s, buttonHeight);
                button.setVisible (show);
                bx += s + g;
            };

            place (*openButton, true);
            place (*saveButton, true);
            place (*undoButton, editorMode);
            place (*redoButton, editorMode);

            x += block;
            left -= block;
        }


        if (tunerFits)
        {
            const auto w = juce::jmin (left, s);
            tunerButton->setBounds (x + (left - w) / 2, buttonY, w, buttonHeight);
            tunerButton->setVisible (true);
        }

        // Right: the view-mode buttons at the edge, the meter in what is left.
        auto right = sideWidth;
        const auto rightEdge = b + c;

        if (groupWidth < right)
        {
            const auto w = juce::jmin (right, groupWidth);
            viewModeGroup->setBounds (rightEdge - w, buttonY, w, buttonHeight);
            viewModeGroup->setVisible (true);
            right -= w;
        }

        if (4 * s < right)
        {
            const auto w = juce::jmin (right, meterWidth);
            const auto rightStart = rightEdge - sideWidth;
            levelMeter->setBounds (rightStart + (right - w) / 2, buttonY + 2, w, juce::jmax (0, buttonHeight - 4));
            levelMeter->setVisible (true);
        }
    }
}
