// Fuzz target: a script of editing commands, caret moves, selections, undos and redos read
// from the input bytes, run on a song with guitars, bass and drums. Every recorded command must
// undo and redo exactly, every refusal must leave the song, the history and the modified flag
// alone, and the editing core's rules must hold; a broken rule aborts.

#include "commands/framework/ActionManagerHost.h"
#include "fuzz/support/EditScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Left for the process's end on purpose: JUCE's own shutdown list is gone by the time
    // static objects are destroyed at exit.
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);

    // Documents get their command manager from the factory the application installs at start.
    static const bool commandsInstalled = [] { pvl::ActionManagerHost::install(); return true; }();
    juce::ignoreUnused (commandsInstalled);

    // At most 200 steps: each step reads one or a few bytes.
    std::size_t position = 0;
    const auto next = [data, size, &position] (int n)
    {
        if (n <= 1 || position >= size)
            return 0;

        const int value = data[position++];
        return n > 256 && position < size ? ((value << 8) | data[position++]) % n : value % n;
    };

    auto doc = std::make_shared<pvl::SongDoc> (nullptr, nullptr, nullptr);
    pvl::edit_script::buildSong (*doc);
    pvl::edit_script::Runner runner (*doc, next);
    const auto failure = runner.run (juce::jmin (200, (int) size));

    if (failure.isNotEmpty())
    {
        std::fprintf (stderr, "%s: %s\n", runner.lastStep.toRawUTF8(), failure.toRawUTF8());
        std::abort();
    }

    doc->getActionManager().clearUndoHistory();
    return 0;
}
