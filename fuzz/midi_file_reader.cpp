// Fuzz target: the Standard MIDI file reader. Every input is offered to the reader as a file;
// it must end in a song or in its error, never crash, hang or grow beyond the song's caps.

#include "score/doc/FileFormatException.h"
#include "score/doc/MidiInputStream.h"
#include "score/doc/SongReadHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto factory = std::make_shared<pvl::SongFactory>();

    pvl::SongReadHandle handle;
    handle.songManager = std::make_shared<pvl::SongManager> (factory);
    auto stream = std::make_shared<juce::MemoryInputStream> (data, size, true);

    pvl::MidiInputStream reader;
    reader.attach (handle, "fuzz.mid", stream);

    if (reader.canRead())
    {
        try
        {
            if (auto song = reader.read())
                if (song->countMeasureHeaders() > pvl::SongManager::maxMeasures)
                    std::abort();
        }
        catch (const pvl::FileFormatException&)
        {
        }
    }

    reader.finish();
    return 0;
}
