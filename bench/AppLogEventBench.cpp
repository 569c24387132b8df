// The cost of one application-log event on the calling thread, against two peers measured in the
// same run: a mutex-guarded vector push of the same event (the least any thread-safe queue can
// cost), and juce::FileLogger, which writes each message to the file on the caller's thread.

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include "app/AppLog.h"
#include "platform/PrivateFolder.h"

#include <mutex>
#include <vector>

namespace
{
    constexpr int eventsPerRun = 100000;      // bounded, so the queue stays small between the log's batches
    constexpr int fileLoggerMessagesPerRun = 2000;

    juce::File benchFolder;

    const juce::StringPairArray& getParameters()
    {
        static const auto parameters = []
        {
            juce::StringPairArray p;
            p.set ("name", "edit.paste");
            return p;
        }();
        return parameters;
    }

    //==============================================================================
    void appLogEvent (benchmark::State& state)
    {
        if (state.thread_index() == 0)
            cmn::AppLog::open (benchFolder.getChildFile ("_app.log"), "bench");

        for (auto _ : state)
            cmn::AppLog::logEvent ("act_m_exec_s", getParameters());

        // Untimed: writes the queue out, so the next run starts empty.
        if (state.thread_index() == 0)
            cmn::AppLog::close();
    }

    //==============================================================================
    std::mutex peerLock;
    std::vector<juce::AnalyticsDestination::AnalyticsEvent> peerEvents;

    void mutexVectorPush (benchmark::State& state)
    {
        const juce::String userId ("Me");
        const juce::StringPairArray userProperties;

        for (auto _ : state)
        {
            // The same record juce::Analytics builds for every event, then one guarded push.
            juce::AnalyticsDestination::AnalyticsEvent event { "act_m_exec_s", 0, juce::Time::getMillisecondCounter(),
                                                               getParameters(), userId, userProperties };
            const std::lock_guard<std::mutex> guard (peerLock);
            peerEvents.push_back (std::move (event));
        }

        if (state.thread_index() == 0)
        {
            const std::lock_guard<std::mutex> guard (peerLock);
            peerEvents.clear();
        }
    }

    //==============================================================================
    void juceFileLogger (benchmark::State& state)
    {
        const auto file = benchFolder.getChildFile ("filelogger.log");
        file.deleteFile();
        juce::FileLogger logger (file, {}, 0);
        const juce::String message ("<ev time=\"12\" name=\"act_m_exec_s\"><params name=\"edit.paste\"/></ev>");

        for (auto _ : state)
            logger.logMessage (message);
    }
}

BENCHMARK (appLogEvent)->Iterations (eventsPerRun)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (appLogEvent)->Iterations (eventsPerRun)->Threads (4)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (mutexVectorPush)->Iterations (eventsPerRun)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (mutexVectorPush)->Iterations (eventsPerRun)->Threads (4)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (juceFileLogger)->Iterations (fileLoggerMessagesPerRun)->Repetitions (3)->ReportAggregatesOnly (true);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    benchFolder = plat::PrivateFolder::createTempFolder ("pvlbench-");
    if (benchFolder == juce::File())
        return 1;

    const auto result = pvl::bench::runSelectedBenchmarks (argc, argv);
    benchFolder.deleteRecursively();
    return result;
}
