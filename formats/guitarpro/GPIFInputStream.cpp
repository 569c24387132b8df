#include "formats/guitarpro/GPIFInputStream.h"

#include "formats/guitarpro/GPXDocumentParser.h"
#include "formats/guitarpro/GPXDocumentReader.h"
#include "score/doc/GTPFormatException.h"
#include "score/layout/SongManager.h"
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
    bool GPIFInputStream::nestsTooDeep (const char* text, size_t numBytes, int limit) noexcept
    {
        int depth = 0;
        const std::string_view s (text, numBytes);

        for (size_t i = 0; i < numBytes; ++i)
        {
            if (s[i] == '<')
            {
                if (s.compare (i, 4, "<!--") == 0)
                {
                    const auto end = s.find ("-->", i + 4);
                    if (end == std::string_view::npos) return false;
                    i = end + 2;
                }
                else if (s.compare (i, 9, "<![CDATA[") == 0)
                {
                    const auto end = s.find ("]]>", i + 9);
                    if (end == std::string_view::npos) return false;
                    i = end + 2;
                }
                else if (i + 1 < numBytes && (s[i + 1] == '?' || s[i + 1] == '!'))
                {
                    continue;
                }
                else if (i + 1 < numBytes && s[i + 1] == '/')
                {
                    --depth;
                }
                else if (++depth > limit)
                {
                    return true;
                }
            }
            else if (s[i] == '/' && i + 1 < numBytes && s[i + 1] == '>')
            {
                --depth;
            }
        }

        return false;
    }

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

            const auto* begin = static_cast<const char*> (bytes.getData());
            const auto* zero = static_cast<const char*> (std::memchr (begin, 0, bytes.getSize()));
            const auto length = zero != nullptr ? (size_t) (zero - begin) : bytes.getSize();

            if (nestsTooDeep (begin, length, maxNestingDepth))
                fail();

            juce::XmlDocument parser (juce::String::fromUTF8 (begin, (int) length));
            root = parser.getDocumentElement();

            if (root == nullptr)
            {
                const auto error = parser.getLastParseError();
                throw GTPFormatException (error.isNotEmpty() ? error.toRawUTF8() : readFailedText);
            }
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
