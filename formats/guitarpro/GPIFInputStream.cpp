#include "formats/guitarpro/GPIFInputStream.h"

#include "formats/guitarpro/GPXDocumentParser.h"
#include "formats/guitarpro/GPXDocumentReader.h"
#include "score/doc/GTPFormatException.h"
#include "score/layout/SongManager.h"
#include "score/model/ModelXml.h"
#include "score/model/Song.h"

namespace pvl
{
    GPIFInputStream::GPIFInputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v6.00");
        setFormat ("GuitarPro 6", "gpif");
    }

    GPIFInputStream::~GPIFInputStream() = default;

    bool GPIFInputStream::canRead()
    {
        auto* file = dynamic_cast<juce::FileInputStream*> (getInput().get());

        if (file == nullptr)
            return false;

        const auto path = file->getFile().getFullPathName();
        const auto dot = path.lastIndexOfChar ('.');

        if (dot < 0 || dot < path.lastIndexOfChar ('\\'))
            return false;

        return path.substring (dot).equalsIgnoreCase (".gpif");
    }

    std::shared_ptr<Song> GPIFInputStream::read()
    {
        if (! canRead())
            throw GTPFormatException (unsupportedVersionText);

        return parseDocument (getInput().get());
    }

    //==============================================================================
    std::shared_ptr<Song> GPIFInputStream::parseDocument (juce::InputStream* stream)
    {
        if (stream == nullptr)
            throw GTPFormatException (readFailedText);

        std::unique_ptr<juce::XmlElement> root;

        try
        {
            juce::MemoryBlock bytes;
            const auto remaining = stream->getNumBytesRemaining();

            if (remaining > maxFileBytes)
                fail();

            stream->readIntoMemoryBlock (bytes, (ssize_t) (maxFileBytes + 1));

            if ((juce::int64) bytes.getSize() > maxFileBytes)
                fail();

            // Invalid UTF-8, text outside the grammar of XML files and nesting past the limit are
            // refused before JUCE's parser sees them: it reads past the buffer or recurses on them.
            root = ModelXml::parseFromFileBytes (bytes.getData(), bytes.getSize(), maxNestingDepth);

            if (root == nullptr)
                fail();
        }
        catch (const GTPFormatException&)
        {
            throw;
        }
        catch (...)
        {
            throw GTPFormatException (readFailedText);
        }

        std::shared_ptr<Song> song;

        try
        {
            song = readSong (*root);
        }
        catch (...)
        {
            song.reset();
        }

        if (song == nullptr)
            throw GTPFormatException (readFailedText);

        song->clearChannelInfos();
        return song;
    }

    std::shared_ptr<Song> GPIFInputStream::readSong (const juce::XmlElement& root)
    {
        GPXDocument document;
        GPXDocumentReader reader (document, root);

        if (! reader.readAll())
            return {};

        GPXDocumentParser parser (getSongManagerRef(), document);
        return parser.buildSong();
    }
}
