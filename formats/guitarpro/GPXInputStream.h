#pragma once

#include "formats/guitarpro/GPIFInputStream.h"

namespace pvl
{
    /** Reads Guitar Pro 6 containers ("gpx"): loads the container's file system and reads its
        entry "score.gpif" as a score document.
    */
    class GPXInputStream : public GPIFInputStream
    {
    public:
        GPXInputStream();
        ~GPXInputStream() override;

        /** True when the input begins with "BCFS" or "BCFZ"; the input stays where it was. */
        bool canRead() override;

        /** The song of the container; throws GTPFormatException ("Unsupported Version",
            "Unable to load GP document", "Unable to read document" or the XML parser's message). */
        std::shared_ptr<Song> read() override;

        static constexpr const char* loadFailedText = "Unable to load GP document";
        static constexpr const char* scoreEntryName = "score.gpif";

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GPXInputStream)
    };
}
