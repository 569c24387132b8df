#pragma once

#include "commands/framework/EventListener.h"
#include "editor/EditorBase.h"
#include "score/doc/AudioRecorder.h"
#include "ui/AppComboBox.h"
#include "ui/SvgDrawableButton.h"

#include <vector>

namespace cmn
{
    class AppToolbar;
}

namespace pvl
{
    struct MidiPlayerMode;
    class TransportIndicator;

    /** The transport bar of a song document: first, previous, stop, play or pause, next and last
        measure; the loop switch (fixed rate or speed trainer); the playback-rate box; the
        metronome and count-down switches; and the audio-recording controls with their time
        display.

        Every control runs its command through the document's command manager; the bar only
        mirrors the state of the transport, the MIDI player and the recorder, from the
        document's update (2), transport (13) and post-execution (7) events and from the
        recorder's notifications. It also keeps the list of position indicators that show its
        document's position, tempo and rate (the document's toolbar adds its own there and
        removes it before it goes).

        Message thread only.
    */
    class TransportEditor : public EditorBase,
                            public EventListener,
                            public juce::Button::Listener,
                            public juce::ComboBox::Listener,
                            public AudioRecorder::Listener
    {
    public:
        /** The resource ids of the bar's images. */
        enum ImageId
        {
            firstImage = 1650, previousImage = 1656, stopImage = 1661, playImage = 1655, pauseImage = 1653,
            nextImage = 1652, lastImage = 1651, loopImage = 1695, trainerLoopImage = 1696,
            metronomeImage = 1663, countdownImage = 1620, recordImage = 1657, stopRecordingImage = 1658,
            recordingOptionsImage = 1615, recordingHistoryImage = 1644
        };

        /** The playback-rate box: the fixed rates, or the running percent of a speed trainer. */
        class PercentageOfTempoCombo : public cmn::AppComboBox
        {
        public:
            /** The fixed rates, in percent; each item's id is its percent. */
            static constexpr int fixedRates[] { 20, 25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 125, 150, 175, 200 };

            /** The id of the single speed-trainer item. */
            static constexpr int trainerItemId = 1;

            enum DisplayKind { nothingShown = 0, fixedList = 1, trainerValue = 2 };

            PercentageOfTempoCombo() = default;

            /** Brings the box in line with the player's mode; while playing, a new speed-trainer
                percent is also shown in a bubble at the box. */
            void update (const MidiPlayerMode& mode, bool playing);

            int getDisplayKind() const noexcept                         { return displayKind; }

        private:
            int displayKind = nothingShown;
            bool lastLoopOn = false;
            int lastTrainerPercent = 0;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PercentageOfTempoCombo)
        };

        explicit TransportEditor (SongDoc& document);
        ~TransportEditor() override;

        //==============================================================================
        /** Adds (unless present) or removes an indicator of another window. */
        void addIndicator (TransportIndicator* indicator);
        void removeIndicator (TransportIndicator* indicator);
        const std::vector<TransportIndicator*>& getIndicators() const noexcept { return indicators; }

        /** Record, stop recording, the time display, options and history for the recorder's state. */
        void updateRecordButtons();

        /** Enables first and previous unless the measure is the first, next and last unless it
            is the song's last; the measure is the playing one when asked or while the player is
            busy, else the caret's. */
        void updateMeasureButtons (bool fromPlayingMeasure);

        /** Stop, play or pause, the loop switch, the rate box, metronome and count-down. */
        void updateTransportState();

        /** Every indicator shows the transport's playback rate. */
        void updateRate();

        /** Shows the position in every indicator, unless it is in the measure last shown and
            less than 60 ticks from the tick last shown. */
        void showPosition (int measureNumber, juce::int64 tick, juce::int64 offset,
                           int numerator, int denominator, int tempo);

        /** The transport menu at the mouse. */
        void showMenu();

        //==============================================================================
        /** The controls, for the views that lay out around the bar and for tests. */
        cmn::AppToolbar& getToolbar() const noexcept                    { return *toolbar; }
        juce::Button* getFirstButton() const noexcept                   { return firstButton; }
        juce::Button* getPreviousButton() const noexcept                { return previousButton; }
        juce::Button* getStopButton() const noexcept                    { return stopButton; }
        juce::Button* getPlayButton() const noexcept                    { return playButton; }
        juce::Button* getPauseButton() const noexcept                   { return pauseButton; }
        juce::Button* getNextButton() const noexcept                    { return nextButton; }
        juce::Button* getLastButton() const noexcept                    { return lastButton; }
        juce::Button* getLoopButton() const noexcept                    { return loopButton; }
        juce::Button* getTrainerLoopButton() const noexcept             { return trainerLoopButton; }
        PercentageOfTempoCombo* getRateBox() const noexcept             { return rateBox; }
        juce::Button* getMetronomeButton() const noexcept               { return metronomeButton; }
        juce::Button* getCountdownButton() const noexcept               { return countdownButton; }
        juce::Button* getRecordButton() const noexcept                  { return recordButton; }
        juce::Button* getStopRecordingButton() const noexcept           { return stopRecordingButton; }
        juce::Button* getRecordingOptionsButton() const noexcept        { return recordingOptionsButton; }
        juce::Button* getRecordingHistoryButton() const noexcept        { return recordingHistoryButton; }
        TransportIndicator* getRecordingTimeIndicator() const noexcept  { return recordingTimeIndicator; }

        /** Whether the toolbar shows the item (the owner has not hidden it). */
        bool isItemShown (juce::Component* item) const;

        //==============================================================================
        void onEvent (EventBase& event) override;
        void buttonClicked (juce::Button*) override;
        void comboBoxChanged (juce::ComboBox*) override;

        void recordingStarted (AudioRecorder&) override;
        void recordingStopped (AudioRecorder&) override;
        void recordingProgress (AudioRecorder&) override;
        void historyChanged (AudioRecorder&) override;

        void setEditingEnabled (bool) override                          {}
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        cmn::SvgDrawableButton* addImageButton (int resourceId, int actionId, bool isSwitch);
        void showItem (juce::Component* item, bool shown);
        void updateAfterStateChange();

        juce::int64 lastShownTick = 0;
        int lastShownMeasure = 0;
        std::unique_ptr<cmn::AppToolbar> toolbar;
        int toolbarThickness = 0;       // the toolbar's own square size, which the bar's height never exceeds
        cmn::SvgDrawableButton* firstButton = nullptr, * previousButton = nullptr, * stopButton = nullptr,
                              * playButton = nullptr, * pauseButton = nullptr, * nextButton = nullptr,
                              * lastButton = nullptr, * loopButton = nullptr, * trainerLoopButton = nullptr,
                              * metronomeButton = nullptr, * countdownButton = nullptr, * recordButton = nullptr,
                              * stopRecordingButton = nullptr, * recordingOptionsButton = nullptr,
                              * recordingHistoryButton = nullptr;
        PercentageOfTempoCombo* rateBox = nullptr;
        TransportIndicator* recordingTimeIndicator = nullptr;
        std::vector<TransportIndicator*> indicators;     // not owned: other windows' indicators

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportEditor)
    };
}
