#pragma once

#include "formats/guitarpro/GTPInputStream.h"

namespace pvl
{
    /** Reads Guitar Pro 5 files ("gp5") into songs. */
    class GP5InputStream : public GTPInputStream
    {
    public:
        GP5InputStream();
        ~GP5InputStream() override;

        /** The song of the attached file; throws GTPFormatException ("Unsupported Version",
            "Unable to read document"). */
        std::shared_ptr<Song> read() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GP5InputStream)
    };
}
