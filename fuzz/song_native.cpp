// Fuzz target: the song file registry with the native song and template readers, and the
// native writer on whatever song they accepted.

#include "app/ExceptionBase.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsStream.h"
#include "score/layout/SongManager.h"
#include "score/model/SongFactory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
    struct Registry
    {
        std::shared_ptr<pvl::SongFactory> factory = std::make_shared<pvl::SongFactory>();
        std::shared_ptr<pvl::SongManager> manager = std::make_shared<pvl::SongManager> (factory);
        pvl::FileFormatManager formats;
    };

    Registry& getRegistry()
    {
        static Registry registry;
        return registry;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& registry = getRegistry();

    pvl::SongReadHandle handle;
    handle.songManager = registry.manager;
    handle.stream = std::make_shared<juce::MemoryInputStream> (data, size, false);

    try
    {
        registry.formats.read (handle);
    }
    catch (const pvl::ExceptionBase&)
    {
        return 0;
    }

    // What was read must write again.
    pvl::SongWriterHandle writeHandle;
    writeHandle.songManager = registry.manager;
    writeHandle.song = handle.song;
    writeHandle.stream = std::make_shared<juce::MemoryOutputStream>();
    writeHandle.format = pvl::TabsStream::getNativeFormat();
    registry.formats.write (writeHandle);
    return 0;
}
