// Writes the seeds of the Guitar Pro fuzz targets: the files our writers make of the songs of the
// round-trip tests, and small byte-built files of every layout.
//   gp_seeds <folder>   (creates <folder>/gp3_read, gp4_read, gp5_read)

#include "formats/GTPByteBuilder.h"
#include "formats/GTPSongFixture.h"
#include "formats/guitarpro/GP3OutputStream.h"
#include "formats/guitarpro/GP4OutputStream.h"
#include "formats/guitarpro/GP5OutputStream.h"
#include "score/doc/SongWriterHandle.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: gp_seeds <folder>\n";
        return 2;
    }

    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    auto factory = std::make_shared<pvl::SongFactory>();
    auto manager = std::make_shared<pvl::SongManager> (factory);
    int written = 0;

    auto save = [&] (int version, const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto folder = root.getChildFile ("gp" + juce::String (version) + "_read");
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
        ++written;
    };

    for (int version : { 3, 4, 5 })
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            pvl::test::GpSongFixture builder (*factory);
            builder.straightRhythms = variant == 2;
            auto song = builder.build (variant == 1);

            std::unique_ptr<pvl::GTPOutputStream> writer;

            if (version == 3)      writer = std::make_unique<pvl::GP3OutputStream>();
            else if (version == 4) writer = std::make_unique<pvl::GP4OutputStream>();
            else                   writer = std::make_unique<pvl::GP5OutputStream>();

            pvl::SongWriterHandle handle;
            handle.songManager = manager;
            auto stream = std::make_shared<juce::MemoryOutputStream>();
            writer->attach (handle, stream);
            writer->write (song);
            writer->finish();
            save (version, "song" + juce::String (variant) + ".gp" + juce::String (version), stream->getMemoryBlock());
        }

        for (bool v510 : { false, true })
        {
            if (v510 && version != 5)
                continue;

            pvl::test::GpFileRecipe recipe;
            recipe.version = version;
            recipe.v510 = v510;
            recipe.measures = 3;
            recipe.tracks = 2;
            recipe.notices = { "a", "b" };
            recipe.lyricsTrack = 1;
            recipe.lyricsText = "la";
            save (version, juce::String ("built") + (v510 ? "510" : "") + ".gp" + juce::String (version), pvl::test::makeGpFile (recipe));
        }
    }

    std::cout << written << " seeds in " << root.getFullPathName() << "\n";
    return 0;
}
