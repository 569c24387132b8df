// Fuzz target: the Guitar Pro 4 reader, and the Guitar Pro 4 writer on whatever song it read.

#include "app/ExceptionBase.h"
#include "formats/guitarpro/GP4InputStream.h"
#include "formats/guitarpro/GP4OutputStream.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
    struct Streams
    {
        std::shared_ptr<pvl::SongFactory> factory = std::make_shared<pvl::SongFactory>();
        std::shared_ptr<pvl::SongManager> manager = std::make_shared<pvl::SongManager> (factory);
        pvl::GP4InputStream reader;
        pvl::GP4OutputStream writer;
    };

    Streams& getStreams()
    {
        static Streams streams;
        return streams;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& streams = getStreams();

    pvl::SongReadHandle handle;
    handle.songManager = streams.manager;
    auto input = std::make_shared<juce::MemoryInputStream> (data, size, false);
    streams.reader.attach (handle, "fuzz.gp4", input);
    std::shared_ptr<pvl::Song> song;

    try
    {
        if (streams.reader.canRead())
            song = streams.reader.read();
    }
    catch (const pvl::ExceptionBase&)
    {
    }

    streams.reader.finish();

    if (song == nullptr)
        return 0;

    // What was read must write again, or be refused cleanly.
    pvl::SongWriterHandle writeHandle;
    writeHandle.songManager = streams.manager;
    streams.writer.attach (writeHandle, std::make_shared<juce::MemoryOutputStream>());

    try
    {
        streams.writer.write (song);
    }
    catch (const pvl::ExceptionBase&)
    {
    }

    streams.writer.finish();
    return 0;
}
