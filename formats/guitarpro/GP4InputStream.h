#pragma once

#include "formats/guitarpro/GTPInputStream.h"

namespace pvl
{
    /** Reads Guitar Pro 4 files ("gp4") into songs. */
    class GP4InputStream : public GTPInputStream
    {
    public:
        GP4InputStream();
        ~GP4InputStream() override;

        /** The song of the attached file; throws GTPFormatException ("Unsupported Version",
            "Unable to read document"). */
        std::shared_ptr<Song> read() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GP4InputStream)
    };
}
