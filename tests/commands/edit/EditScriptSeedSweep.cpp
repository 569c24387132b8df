#include "commands/CommandTestSupport.h"
#include "fuzz/support/EditScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace pvl::test
{
    // A long sweep of editing scripts over many seeds, for hunting undo faults by hand; not part
    // of the test command. Run it with
    //   EDIT_SCRIPT_SEEDS=0:2000 EDIT_SCRIPT_STEPS=200 test_commands --gtest_also_run_disabled_tests
    //       --gtest_filter='*SeedSweep*'
    // Every failing seed is printed with its step and message.
    TEST (EditScript, DISABLED_SeedSweep)
    {
        int first = 0, last = 2000, steps = 200;

        if (auto* seeds = std::getenv ("EDIT_SCRIPT_SEEDS"))
        {
            const juce::String text (seeds);
            first = text.upToFirstOccurrenceOf (":", false, false).getIntValue();
            last = text.containsChar (':') ? text.fromFirstOccurrenceOf (":", false, false).getIntValue() : first;
        }

        if (auto* count = std::getenv ("EDIT_SCRIPT_STEPS"))
            steps = juce::String (count).getIntValue();

        int failures = 0;

        for (int seed = first; seed <= last; ++seed)
        {
            auto doc = std::make_shared<TestDoc>();
            edit_script::buildSong (*doc);
            juce::Random random (seed);
            edit_script::Runner runner (*doc, [&random] (int n) { return random.nextInt (n); });
            const auto failure = runner.run (steps);

            if (failure.isNotEmpty())
            {
                ++failures;
                std::printf ("seed %d, %s: %s\n", seed, runner.lastStep.toRawUTF8(), failure.toRawUTF8());
                std::fflush (stdout);
            }

            doc->getActionManager().clearUndoHistory();
        }

        std::printf ("%d of %d seeds failed\n", failures, last - first + 1);
        EXPECT_EQ (failures, 0);
    }
}
