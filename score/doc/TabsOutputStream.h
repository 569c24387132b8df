#pragma once

#include "score/doc/OutputStreamBase.h"
#include "score/doc/TabsStream.h"

namespace pvl
{
    /** Writes the native song file: "version.info", the song's own entries, then the song's
        XML document as "the_song.dat", every entry deflated at level 1. The archive is built in
        memory and written in one pass.
    */
    class TabsOutputStream : public OutputStreamBase,
                             public TabsStream
    {
    public:
        TabsOutputStream();
        ~TabsOutputStream() override;

        void attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream) override;
        void write (const std::shared_ptr<Song>& song) override;
        void finish() override;
        FileFormat getFileFormat() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabsOutputStream)
    };
}
