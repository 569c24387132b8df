#pragma once

#include "playback/midi/InstrumentSynthLoaderListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <memory>

namespace pvl
{
    class ChannelGraph;
    class InstrumentManager;

    /** A small modal window with a queue of synth loads: each job makes one configuration's node
        and installs it as a channel graph's instrument node. The window shows the job's text and
        runs the job 20 ms after that text was painted, so the user sees what is loading; it
        closes when the queue is empty. Message thread only.
    */
    class InstrumentSynthLoader : public juce::AlertWindow,
                                  private juce::Timer
    {
    public:
        static constexpr const char* failureTitle = "Plug-in loader";
        static constexpr int jobDelayMs = 20;

        struct LoadSynthJob
        {
            std::shared_ptr<ChannelGraph> graph;
            std::shared_ptr<InstrumentSynth> synth;
            int program = 0;
            juce::String loadingText, failureText;
        };

        /** Where failures go; by default an asynchronous message box. */
        using FailureHandler = std::function<void (const juce::String& title, const juce::String& text)>;
        static void setFailureHandler (FailureHandler handler);

        InstrumentSynthLoader (InstrumentManager& manager, InstrumentSynthLoaderListener* listener);
        ~InstrumentSynthLoader() override;

        /** Queues a job and shows the window with the front job's text. */
        void loadSynth (const std::shared_ptr<ChannelGraph>& graph, const std::shared_ptr<InstrumentSynth>& synth, int program);

        void showNextJob();
        void processNextJob();

        int getNumJobs() const noexcept                             { return (int) queue.size(); }

        /** The text the window shows. */
        const juce::String& getShownText() const noexcept           { return shownText; }

        void paint (juce::Graphics& g) override;
        void resized() override                                     {}

    private:
        void timerCallback() override;

        InstrumentManager& manager;
        InstrumentSynthLoaderListener* listener;
        std::deque<std::shared_ptr<LoadSynthJob>> queue;
        juce::String shownText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentSynthLoader)
    };
}
