#pragma once

#include "app/ExceptionBase.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pvl::fuzz
{
    /** One fuzz input through a song reader, and whatever song it read through the matching
        writer: what was read must write again, or be refused cleanly. fileName is the name the
        reader is given for the input. The reader, writer and song manager live for the process. */
    template <typename Reader, typename Writer>
    int readAndWriteSong (const std::uint8_t* data, std::size_t size, const char* fileName)
    {
        struct Streams
        {
            std::shared_ptr<SongFactory> factory = std::make_shared<SongFactory>();
            std::shared_ptr<SongManager> manager = std::make_shared<SongManager> (factory);
            Reader reader;
            Writer writer;
        };

        static Streams streams;

        SongReadHandle handle;
        handle.songManager = streams.manager;
        auto input = std::make_shared<juce::MemoryInputStream> (data, size, false);
        streams.reader.attach (handle, fileName, input);
        std::shared_ptr<Song> song;

        try
        {
            if (streams.reader.canRead())
                song = streams.reader.read();
        }
        catch (const ExceptionBase&)
        {
        }

        streams.reader.finish();

        if (song == nullptr)
            return 0;

        SongWriterHandle writeHandle;
        writeHandle.songManager = streams.manager;
        streams.writer.attach (writeHandle, std::make_shared<juce::MemoryOutputStream>());

        try
        {
            streams.writer.write (song);
        }
        catch (const ExceptionBase&)
        {
        }

        streams.writer.finish();
        return 0;
    }
}
