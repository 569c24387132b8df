#pragma once

#include "formats/guitarpro/GTPInputStream.h"

namespace pvl
{
    /** Reads a bare Guitar Pro 6 score document ("gpif") from a file into a song; the base of
        the container reader. Not registered on its own.
    */
    class GPIFInputStream : public GTPInputStream
    {
    public:
        GPIFInputStream();
        ~GPIFInputStream() override;

        /** True only for a file input whose name ends in ".gpif". */
        bool canRead() override;

        /** The song of the attached file; throws GTPFormatException. */
        std::shared_ptr<Song> read() override;

        /** The song of the GPIF text from the stream's position on: throws GTPFormatException
            with "Unable to read document" or the XML parser's message. */
        std::shared_ptr<Song> parseDocument (juce::InputStream* stream);

        /** Reads the records under the root and builds the song; empty when it cannot. */
        std::shared_ptr<Song> readSong (const juce::XmlElement& root);

        /** Texts nested deeper than this are refused before they are parsed. */
        static constexpr int maxNestingDepth = 256;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GPIFInputStream)
    };
}
