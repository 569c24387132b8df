// A document's command manager created with its 243 commands in 31 categories, then asked for the
// command information of every id, against juce::ApplicationCommandManager registering the same
// records and looking each one up, in the same run. The manager should be no slower than its peer.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/ActionManagerHost.h"
#include "score/doc/SongDoc.h"

#include <vector>

namespace
{
    /** A document with no application around it. */
    struct BenchDoc : pvl::SongDoc
    {
        BenchDoc() : SongDoc (nullptr, nullptr, nullptr) {}
    };

    std::vector<int> collectIds (const pvl::ActionManager& manager)
    {
        std::vector<int> ids;

        for (const auto& category : manager.getCategories())
            for (const auto& action : category->getActions())
                ids.push_back (action->getId());

        return ids;
    }

    void BM_ActionManagerRegisterAndLookUp (benchmark::State& state)
    {
        BenchDoc doc;

        for (auto _ : state)
        {
            pvl::ActionManager manager (&doc);
            manager.initialise();

            for (const auto& category : manager.getCategories())
            {
                for (const auto& action : category->getActions())
                {
                    juce::ApplicationCommandInfo info (action->getId());
                    manager.getCommandInfo (action->getId(), info);
                    benchmark::DoNotOptimize (info.shortName);
                }
            }
        }

        state.SetItemsProcessed (state.iterations() * 243);
    }

    void BM_JuceCommandManagerRegisterAndLookUp (benchmark::State& state)
    {
        BenchDoc doc;
        std::vector<juce::ApplicationCommandInfo> records;

        {
            pvl::ActionManager source (&doc);
            source.initialise();

            for (auto id : collectIds (source))
            {
                juce::ApplicationCommandInfo info (id);
                source.getCommandInfo (id, info);
                records.push_back (info);
            }
        }

        for (auto _ : state)
        {
            juce::ApplicationCommandManager manager;

            for (const auto& record : records)
                manager.registerCommand (record);

            for (const auto& record : records)
                benchmark::DoNotOptimize (manager.getCommandForID (record.commandID));
        }

        state.SetItemsProcessed (state.iterations() * (juce::int64) records.size());
    }
}

BENCHMARK (BM_ActionManagerRegisterAndLookUp);
BENCHMARK (BM_JuceCommandManagerRegisterAndLookUp);
// JUCE is initialised and shut down inside main: torn down among the exit handlers it would
// outlive the objects its shutdown still reaches.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    pvl::ActionManagerHost::install();
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
