#pragma once

#include "formats/guitarpro/GTPInputStream.h"

namespace pvl
{
    /** Reads Guitar Pro 3 files ("gp3") into songs. */
    class GP3InputStream : public GTPInputStream
    {
    public:
        GP3InputStream();
        ~GP3InputStream() override;

        /** The song of the attached file; throws GTPFormatException ("Unsupported Version",
            "Unable to read document"). */
        std::shared_ptr<Song> read() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GP3InputStream)
    };
}
