#include "commands/CommandTestSupport.h"
#include "fuzz/support/EditScript.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    // Random editing scripts on a song with guitars, bass and drums: every recorded command is
    // undone and redone exactly, refusals change nothing, and the editing core's rules hold.
    TEST (EditScript, RandomCommandsUndoAndRedoExactly)
    {
        // Seed 78 inserts a note into a measure a deletion took out of the song while the caret
        // still held it, and undoes that insertion later.
        for (juce::int64 seed : { 1, 2, 3, 4, 5, 78 })
        {
            auto doc = std::make_shared<TestDoc>();
            edit_script::buildSong (*doc);
            ASSERT_EQ (edit_script::checkInvariants (*doc->getSong()), juce::String());

            juce::Random random (seed);
            edit_script::Runner runner (*doc, [&random] (int n) { return random.nextInt (n); });
            const auto failure = runner.run (200);
            EXPECT_TRUE (failure.isEmpty()) << "seed " << seed << ", " << runner.lastStep << ": " << failure;

            // The script reaches the undo machinery, not only refusals.
            EXPECT_GT (runner.numRecorded, 20) << "seed " << seed;
            EXPECT_GT (runner.numUndone, 5) << "seed " << seed;
            EXPECT_GT (runner.numRedone, 2) << "seed " << seed;
            doc->getActionManager().clearUndoHistory();
        }
    }
}
