#pragma once

#include "dsp/LevelWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace cmn
{
    /** The common base of the level meters: it subscribes to a watcher, polls the watcher's
        levels every 50 ms while it is showing, repaints only when a level or a clip flag
        changed, and reports the user's gain changes and clicks to its listeners.

        The gain control is shown exactly when somebody listens.
    */
    class LevelWatcher::MeterCompBase : public juce::Component,
                                        public juce::Timer,
                                        public juce::SettableTooltipClient,
                                        private LevelWatcher::Subscriber
    {
    public:
        /** The owners of a meter, told of gain changes and clicks on the message thread. */
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void gainChanged (MeterCompBase*, float /*db*/) {}
            virtual void gainDragStarted (MeterCompBase*, float /*startDb*/) {}
            virtual void gainDragEnded (MeterCompBase*, float /*startDb*/, float /*endDb*/) {}
            virtual void meterClicked (MeterCompBase*, const juce::MouseEvent&) {}
        };

        /** One channel as last drawn. */
        struct ChannelLevel
        {
            double level = 0.0;
            bool clipped = false;
        };

        /** The period of the poll. */
        static constexpr int pollIntervalMs = 50;

        /** A level must move by more than this to repaint. */
        static constexpr double repaintThreshold = 0.005;

        MeterCompBase (juce::Colour backgroundColour, double maxDb, double minDb, double minusInfinityDb,
                       int numChannels);
        ~MeterCompBase() override;

        //==============================================================================
        virtual void repaintMeter()                                 { repaint(); }
        virtual void setCaption (const juce::String&)               {}
        virtual void setGainVisible (bool)                          {}
        virtual void setLevelWatcher (LevelWatcher* watcher);
        virtual void setGain (float /*db*/, bool /*notify*/)         {}
        virtual double getGain() const                              { return 0.0; }
        virtual void setGainPopupDisplay (bool /*showOnDrag*/, bool /*showOnHover*/,
                                          juce::Component* /*parent*/, int /*hoverTimeoutMs*/) {}

        //==============================================================================
        /** Adds a listener once; the gain control shows from the first one on. */
        void addListener (Listener* listener);

        /** Paints the background colour from now on when it is not transparent. */
        void setBackgroundColour (juce::Colour colour);
        juce::Colour getBackgroundColour() const noexcept          { return backgroundColour; }

        /** Starts polling (with an empty cache) or stops it. */
        void setPollingActive (bool visible);

        LevelWatcher* getLevelWatcher() const noexcept              { return watcher; }
        int getNumChannels() const noexcept                         { return numChannels; }
        bool isGainVisible() const noexcept                         { return gainVisible; }
        double getMaxDb() const noexcept                            { return maxDb; }
        double getMinDb() const noexcept                            { return minDb; }
        double getMinusInfinityDb() const noexcept                  { return minusInfinityDb; }

        /** The levels last drawn. */
        const std::vector<ChannelLevel>& getCache() const noexcept { return cache; }

        //==============================================================================
        void mouseDown (const juce::MouseEvent&) override;
        void timerCallback() override;

    protected:
        /** Clears the cache, starts the poll and repaints, when the poll is not running: the
            painting of a meter calls it, so a meter shown again resumes polling. */
        void restartPollingFromPaint();

        void callListeners (const std::function<void (Listener&)>& call);

        const double maxDb, minDb, minusInfinityDb;
        const int numChannels;
        bool gainVisible = false;
        std::vector<ChannelLevel> cache;

    private:
        juce::Component& getSubscriberComponent() override          { return *this; }
        void levelWatcherDeleted (LevelWatcher&) override           { setLevelWatcher (nullptr); }

        LevelWatcher* watcher = nullptr;
        juce::Colour backgroundColour;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_WEAK_REFERENCEABLE (MeterCompBase)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterCompBase)
    };
}
