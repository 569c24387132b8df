#include "editor/TransportEditor.h"

#include "commands/app/MetrTrackToggleMuteAction.h"
#include "commands/app/PlayTempoAction.h"
#include "commands/app/RecorderHistoryAction.h"
#include "commands/app/RecorderOptionsAction.h"
#include "commands/app/RecorderStartAction.h"
#include "commands/app/RecorderStopAction.h"
#include "commands/app/ToggleCountdownAction.h"
#include "commands/app/TransportLoopAction.h"
#include "commands/app/TransportPlayAction.h"
#include "commands/app/TransportSeekBackwardAction.h"
#include "commands/app/TransportSeekFirstAction.h"
#include "commands/app/TransportSeekForwardAction.h"
#include "commands/app/TransportSeekLastAction.h"
#include "commands/app/TransportStopAction.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "editor/TransportIndicator.h"
#include "score/doc/Caret.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/EditorCache.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "score/model/Track.h"
#include "ui/AppLabel.h"
#include "ui/AppToolbar.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/SvgDrawableButton.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr float iconMargin = 0.15f;

        /** Positions closer than this inside one measure are not shown again. */
        constexpr juce::int64 positionStepTicks = 60;

        constexpr juce::int64 ticksPerQuarter = 960;

        /** The backing-audio commands whose runs change what the bar shows. */
        constexpr int firstBackingAudioActionId = 0x3d011, lastBackingAudioActionId = 0x3d013;

        void addSpacer (cmn::AppToolbar& toolbar, float proportion, bool bar = false)
        {
            toolbar.addItem (new cmn::AppToolbar::Spacer (proportion, bar), {});
        }

        void addSeparatorGroup (cmn::AppToolbar& toolbar)
        {
            addSpacer (toolbar, 0.5f);
            addSpacer (toolbar, 0.1f, true);
            addSpacer (toolbar, 0.5f);
        }
    }

    //==============================================================================
    void TransportEditor::PercentageOfTempoCombo::update (const MidiPlayerMode& mode, bool playing)
    {
        if (mode.loopType == 1 || ! mode.loopOn)
        {
            if (displayKind != fixedList || lastLoopOn != mode.loopOn)
            {
                clear (juce::dontSendNotification);

                for (auto percent : fixedRates)
                    addItem (juce::String (percent) + "%", percent);

                displayKind = fixedList;
            }

            if (getSelectedId() != mode.tempoPercent)
                setSelectedId (mode.tempoPercent, juce::dontSendNotification);
        }
        else if (mode.loopType == 2)
        {
            if (displayKind != trainerValue || lastTrainerPercent != mode.currentPercent)
            {
                const auto text = juce::String (mode.currentPercent) + "%";
                clear (juce::dontSendNotification);
                addItem (text, trainerItemId);
                setSelectedId (trainerItemId, juce::dontSendNotification);
                displayKind = trainerValue;
                lastTrainerPercent = mode.currentPercent;

                if (playing)
                    DocumentHost::getInstance().showBubbleMessage (*this, text);
            }
        }

        lastLoopOn = mode.loopOn;
    }

    //==============================================================================
    TransportEditor::TransportEditor (SongDoc& doc)
        : EditorBase (doc),
          toolbar (std::make_unique<cmn::AppToolbar> (1.0f))
    {
        auto& actions = doc.getActionManager();
        auto& bar = *toolbar;
        toolbarThickness = bar.getThickness();

        addSpacer (bar, 0.0f);
        firstButton = addImageButton (firstImage, TransportSeekFirstAction::actionId, false);
        previousButton = addImageButton (previousImage, TransportSeekBackwardAction::actionId, false);
        stopButton = addImageButton (stopImage, TransportStopAction::actionId, false);
        playButton = addImageButton (playImage, TransportPlayAction::actionId, false);
        pauseButton = addImageButton (pauseImage, TransportPlayAction::actionId, false);
        nextButton = addImageButton (nextImage, TransportSeekForwardAction::actionId, false);
        lastButton = addImageButton (lastImage, TransportSeekLastAction::actionId, false);
        addSeparatorGroup (bar);

        loopButton = addImageButton (loopImage, TransportLoopAction::actionId, true);
        trainerLoopButton = addImageButton (trainerLoopImage, TransportLoopAction::actionId, true);
        addSpacer (bar, 0.5f);

        bar.addLabel (actions.getActionName (PlayTempoAction::actionId) + ":", 0);
        rateBox = new PercentageOfTempoCombo();
        rateBox->setSize (100, cmn::AppToolbar::getItemHeight());
        bar.addItem (rateBox, actions.getActionDescription (PlayTempoAction::actionId));
        rateBox->addListener (this);
        addSeparatorGroup (bar);

        metronomeButton = addImageButton (metronomeImage, MetrTrackToggleMuteAction::actionId, true);
        addSpacer (bar, 0.5f);
        countdownButton = addImageButton (countdownImage, ToggleCountdownAction::actionId, true);
        addSeparatorGroup (bar);

        bar.addLabel ("Audio Recording:", 0);
        addSpacer (bar, 0.5f);
        recordButton = addImageButton (recordImage, RecorderStartAction::actionId, false);
        stopRecordingButton = addImageButton (stopRecordingImage, RecorderStopAction::actionId, false);
        addSpacer (bar, 0.5f);
        recordingTimeIndicator = new TransportIndicator();
        recordingTimeIndicator->setStateColours (false);
        bar.addOptionalItem (recordingTimeIndicator, 4 * toolbarThickness, {});
        recordingOptionsButton = addImageButton (recordingOptionsImage, RecorderOptionsAction::actionId, false);
        addSpacer (bar, 0.5f);
        recordingHistoryButton = addImageButton (recordingHistoryImage, RecorderHistoryAction::actionId, false);
        addSeparatorGroup (bar);
        addSpacer (bar, 0.0f);

        showItem (pauseButton, false);
        showItem (trainerLoopButton, false);

        auto& bus = doc.getEventManager();
        bus.addListener (EventBase::updateType, this);
        bus.addListener (EventBase::transportType, this);
        bus.addListener (EventBase::postExecutionType, this);
        doc.getRecorder().addListener (this);

        updateRecordButtons();
        updateTransportState();
        updateMeasureButtons (false);

        // A right click on the toolbar's own background opens the menu as one on the bar does.
        toolbar->addMouseListener (this, false);
        addAndMakeVisible (*toolbar);
        setBounds (getX(), getY(), 100, 100);
    }

    TransportEditor::~TransportEditor()
    {
        if (auto* doc = getDocument())
        {
            doc->getRecorder().removeListener (this);

            auto& bus = doc->getEventManager();
            bus.removeListener (EventBase::updateType, this);
            bus.removeListener (EventBase::transportType, this);
            bus.removeListener (EventBase::postExecutionType, this);
        }

        indicators.clear();
        toolbar->removeMouseListener (this);
        toolbar.reset();
    }

    cmn::SvgDrawableButton* TransportEditor::addImageButton (int resourceId, int actionId, bool isSwitch)
    {
        auto* button = isSwitch ? toolbar->addToggleSvgButton ({}, resourceId)
                                : toolbar->addSvgButton ({}, resourceId, iconMargin);
        button->setImageMarginProportion (iconMargin);
        button->setClickingTogglesState (false);
        getDocument()->getActionManager().bindControl (*button, actionId);
        button->addListener (this);
        return button;
    }

    void TransportEditor::showItem (juce::Component* item, bool shown)
    {
        if (item != nullptr && toolbar->isItemHidden (item) == shown)
            toolbar->setItemHidden (item, ! shown);
    }

    bool TransportEditor::isItemShown (juce::Component* item) const
    {
        return item != nullptr && ! toolbar->isItemHidden (item);
    }

    //==============================================================================
    void TransportEditor::addIndicator (TransportIndicator* indicator)
    {
        if (indicator != nullptr && std::find (indicators.begin(), indicators.end(), indicator) == indicators.end())
            indicators.push_back (indicator);
    }

    void TransportEditor::removeIndicator (TransportIndicator* indicator)
    {
        indicators.erase (std::remove (indicators.begin(), indicators.end(), indicator), indicators.end());
    }

    void TransportEditor::updateRecordButtons()
    {
        auto* doc = getDocument();
        const bool recording = doc->getActionManager().isActionEnabled (RecorderStopAction::actionId);

        showItem (recordButton, ! recording);
        showItem (stopRecordingButton, recording);
        showItem (recordingTimeIndicator, recording);
        showItem (recordingOptionsButton, ! recording);
        showItem (recordingHistoryButton, ! recording && doc->getRecordingCount() > 0);
    }

    void TransportEditor::updateMeasureButtons (bool fromPlayingMeasure)
    {
        auto* doc = getDocument();
        std::shared_ptr<Measure> measure;

        if (fromPlayingMeasure || doc->isPlaying())
        {
            measure = doc->getEditorCache().getPlayingMeasure();
        }
        else
        {
            const auto& caret = doc->getCaret();
            const juce::ScopedLock sl (caret->getLock());
            measure = caret->getMeasure();
        }

        if (measure == nullptr || measure->getHeader() == nullptr || doc->getSong() == nullptr)
            return;

        const int number = measure->getHeader()->getNumber();
        const bool atStart = number == 1;
        const bool atEnd = number == (int) doc->getSong()->getMeasureHeaders().size();

        firstButton->setEnabled (! atStart);
        previousButton->setEnabled (! atStart);
        nextButton->setEnabled (! atEnd);
        lastButton->setEnabled (! atEnd);
    }

    void TransportEditor::updateTransportState()
    {
        auto* doc = getDocument();
        auto& player = doc->getMidiPlayer();
        const bool busy = doc->isPlaying();

        stopButton->setEnabled (doc->getActionManager().isActionEnabled (TransportStopAction::actionId));

        showItem (pauseButton, busy);
        showItem (playButton, ! busy);
        (busy ? pauseButton : playButton)->setEnabled (true);

        const auto mode = player.getMode();
        const bool fixedRateLoop = mode.loopType == 1;
        showItem (loopButton, fixedRateLoop);
        showItem (trainerLoopButton, ! fixedRateLoop);
        auto* shownLoop = fixedRateLoop ? loopButton : trainerLoopButton;
        shownLoop->setToggleState (mode.loopOn, juce::dontSendNotification);
        shownLoop->setEnabled (! busy);

        rateBox->update (mode, busy);
        rateBox->setEnabled (! player.isCountingDown() && ! (mode.loopOn && mode.loopType == 2));

        bool metronomeOn = false;

        if (const auto& song = doc->getSong())
            if (const auto& metronome = song->getMetronomeTrack())
                metronomeOn = ! metronome->isMuted() && ! metronome->isSilencedBySolo();

        metronomeButton->setToggleState (metronomeOn, juce::dontSendNotification);

        countdownButton->setToggleState (doc->getTransport().getCountdown(), juce::dontSendNotification);
        countdownButton->setEnabled (! busy);
    }

    void TransportEditor::updateRate()
    {
        const auto percent = getDocument()->getTransport().getTempoPercent();

        for (auto* indicator : indicators)
            indicator->setRate (percent);
    }

    void TransportEditor::showPosition (int measureNumber, juce::int64 tick, juce::int64 offset,
                                        int numerator, int denominator, int tempo)
    {
        if (measureNumber == lastShownMeasure && std::abs (tick - lastShownTick) < positionStepTicks)
            return;

        lastShownMeasure = measureNumber;
        lastShownTick = tick;

        int beat = 0, hundredths = 0;
        const auto beatLength = denominator != 0 ? (juce::int64) (4.0 / denominator * (double) ticksPerQuarter) : 0;

        if (denominator != 0 && beatLength != 0)
        {
            beat = (int) (offset / beatLength) + 1;
            hundredths = juce::jmin (99, (int) std::lround (100.0 * (double) (offset % beatLength) / (double) beatLength));
        }

        for (auto* indicator : indicators)
        {
            indicator->setTimeSignature (numerator, denominator, tempo);
            indicator->setPositionText (measureNumber, beat, hundredths);
        }
    }

    void TransportEditor::showMenu()
    {
        juce::PopupMenu menu;
        DocumentHost::getInstance().fillTransportMenu (*getDocument(), menu);

        if (menu.getNumItems() > 0)
            menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition());
    }

    //==============================================================================
    void TransportEditor::updateAfterStateChange()
    {
        updateMeasureButtons (false);
        updateTransportState();
    }

    void TransportEditor::onEvent (EventBase& event)
    {
        if (auto* update = dynamic_cast<UpdateEvent*> (&event))
        {
            if (update->getKind() == UpdateEvent::viewsReset)
            {
                updateTransportState();
                updateMeasureButtons (false);
            }
        }
        else if (auto* transport = dynamic_cast<TransportEvent*> (&event))
        {
            const auto kind = transport->getKind();

            if (kind == Transport::positionChanged)
            {
                const auto& s = transport->getState();
                showPosition (s.measureNumber, s.position, s.offset, s.numerator, s.denominator, s.tempo);
            }
            else if (kind == Transport::measureChangedByPlayer)
            {
                updateMeasureButtons (true);
            }
            else if (kind >= Transport::measureChangedByCaret && kind <= Transport::playerModeChanged)
            {
                updateRate();
                updateAfterStateChange();
            }
        }
        else if (auto* executed = dynamic_cast<ActionPostExecutionEvent*> (&event))
        {
            const auto id = executed->getActionId();

            if (id == TransportStopAction::actionId || id == RecorderStartAction::actionId
                || id == RecorderStopAction::actionId
                || (id >= firstBackingAudioActionId && id <= lastBackingAudioActionId))
                updateAfterStateChange();
        }
    }

    void TransportEditor::buttonClicked (juce::Button* button)
    {
        auto* doc = getDocument();

        if (doc == nullptr)
            return;

        auto& actions = doc->getActionManager();

        if (button == firstButton)                                      actions.runTransportSeekFirst();
        else if (button == previousButton)                              actions.runTransportSeekBackward();
        else if (button == stopButton)                                  actions.runTransportStop();
        else if (button == playButton || button == pauseButton)         actions.runTransportPlay();
        else if (button == nextButton)                                  actions.runTransportSeekForward();
        else if (button == lastButton)                                  actions.runTransportSeekLast();
        else if (button == loopButton || button == trainerLoopButton)
            actions.runTransportLoop (doc->getMidiPlayer().getMode(), true,
                                      isItemShown (loopButton) ? loopButton : trainerLoopButton);
        else if (button == metronomeButton)                             actions.runMetronomeToggleMute();
        else if (button == countdownButton)                             actions.runToggleCountdown();
        else if (button == recordButton)                                actions.runRecorderStart();
        else if (button == stopRecordingButton)                         actions.runRecorderStop();
        else if (button == recordingOptionsButton)                      actions.runRecorderOptions (recordingOptionsButton);
        else if (button == recordingHistoryButton)                      actions.runRecorderHistory (recordingHistoryButton);
    }

    void TransportEditor::comboBoxChanged (juce::ComboBox* box)
    {
        if (box != rateBox || getDocument() == nullptr)
            return;

        auto context = std::make_shared<PlayTempoAction::ActionContext>();
        context->newRate = rateBox->getSelectedId();
        context->oldRate = -1;
        getDocument()->getActionManager().postAction (context);
    }

    //==============================================================================
    void TransportEditor::recordingStarted (AudioRecorder&)     { updateRecordButtons(); }
    void TransportEditor::recordingStopped (AudioRecorder&)     { updateRecordButtons(); }
    void TransportEditor::historyChanged (AudioRecorder&)       { updateRecordButtons(); }

    void TransportEditor::recordingProgress (AudioRecorder& recorder)
    {
        recordingTimeIndicator->setTimeText (recorder.getElapsedSeconds());
    }

    //==============================================================================
    void TransportEditor::mouseDown (const juce::MouseEvent& e)
    {
        if (e.mods.isPopupMenu())
            showMenu();
    }

    void TransportEditor::paint (juce::Graphics& g)
    {
        if (getWidth() <= 0)
            return;

        g.setColour (cmn::getAppLookAndFeel().outlineColour);
        g.fillRect (0, 0, getWidth(), 1);
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }

    void TransportEditor::resized()
    {
        toolbar->setBounds (0, 0, getWidth(), juce::jmin (getHeight(), toolbarThickness));
    }
}
