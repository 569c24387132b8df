#include "playback/midi/InstrumentSynthLoader.h"

#include "playback/midi/ChannelGraph.h"
#include "playback/midi/InstrumentManager.h"
#include "playback/midi/InstrumentSynth.h"

namespace pvl
{
    namespace
    {
        InstrumentSynthLoader::FailureHandler& getFailureHandler()
        {
            static InstrumentSynthLoader::FailureHandler handler;
            return handler;
        }

        juce::String jobText (const char* firstTemplate, const InstrumentSynth& synth, int program)
        {
            return juce::String (firstTemplate).replace ("1", synth.getName())
                 + juce::String ("for instrument \"2\"...").replace ("2", InstrumentManager::getInstrumentName (program));
        }
    }

    void InstrumentSynthLoader::setFailureHandler (FailureHandler handler)
    {
        getFailureHandler() = std::move (handler);
    }

    InstrumentSynthLoader::InstrumentSynthLoader (InstrumentManager& m, InstrumentSynthLoaderListener* l)
        : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon),
          manager (m), listener (l)
    {
        setSize (50, 120);
        juce::MouseCursor::showWaitCursor();
    }

    InstrumentSynthLoader::~InstrumentSynthLoader()
    {
        stopTimer();
        juce::MouseCursor::hideWaitCursor();
        queue.clear();
    }

    void InstrumentSynthLoader::loadSynth (const std::shared_ptr<ChannelGraph>& graph,
                                           const std::shared_ptr<InstrumentSynth>& synth, int program)
    {
        if (synth == nullptr)
            return;

        auto job = std::make_shared<LoadSynthJob>();
        job->graph = graph;
        job->synth = synth;
        job->program = program;
        job->loadingText = jobText ("Loading synth \"1\" ", *synth, program);
        job->failureText = jobText ("Unable to load synth \"1\" ", *synth, program);
        queue.push_back (std::move (job));
        showNextJob();
    }

    void InstrumentSynthLoader::showNextJob()
    {
        stopTimer();

        if (queue.empty())
        {
            exitModalState (1);
            setVisible (false);

            if (listener != nullptr)
                listener->loaderFinished (this);

            return;
        }

        shownText = queue.front()->loadingText;
        setMessage (shownText);

        if (juce::Component::getCurrentlyModalComponent() != this)
        {
            enterModalState (true, nullptr, false);
            setVisible (true);
        }

        repaint();
    }

    void InstrumentSynthLoader::paint (juce::Graphics& g)
    {
        juce::AlertWindow::paint (g);

        if (! isTimerRunning())
            startTimer (jobDelayMs);
    }

    void InstrumentSynthLoader::timerCallback()
    {
        stopTimer();
        processNextJob();
    }

    void InstrumentSynthLoader::processNextJob()
    {
        if (! queue.empty())
        {
            const auto job = queue.front();
            auto node = job->synth->createNodeHeld (job->graph, job->program);
            bool loaded = false;

            if (node != nullptr && job->graph != nullptr)
            {
                job->graph->setInstrumentNode (node);

                if (auto* installed = job->graph->getInstrumentNode())
                {
                    loaded = true;

                    if (listener != nullptr)
                        listener->synthLoaded (job->program, job->synth, installed);
                }
                else
                {
                    job->graph->removeNode (node->getNodeId(), false);
                }
            }

            if (! loaded)
            {
                if (auto& handler = getFailureHandler())
                    handler (failureTitle, job->failureText);
                else
                    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, failureTitle, job->failureText);
            }

            if (! queue.empty() && queue.front() == job)
                queue.pop_front();
        }

        showNextJob();
    }
}
