#include "formats/guitarpro/GPXInputStream.h"

#include "formats/guitarpro/GPXFileSystem.h"
#include "score/doc/GTPFormatException.h"

namespace pvl
{
    GPXInputStream::GPXInputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v6.x");
        setFormat ("GuitarPro 6", "gpx");
    }

    GPXInputStream::~GPXInputStream() = default;

    bool GPXInputStream::canRead()
    {
        const auto& input = getInput();

        if (input == nullptr)
            return false;

        const auto start = input->getPosition();
        GPXFileSystem fileSystem (input);
        input->setPosition (start);
        return fileSystem.isValid();
    }

    std::shared_ptr<Song> GPXInputStream::read()
    {
        if (! canRead())
            throw GTPFormatException (unsupportedVersionText);

        std::unique_ptr<juce::MemoryInputStream> entry;

        {
            GPXFileSystem fileSystem (getInput());

            bool loaded = false;

            try
            {
                loaded = fileSystem.load();
            }
            catch (const std::bad_alloc&)
            {
                loaded = false;
            }

            if (! loaded)
                throw GTPFormatException (loadFailedText);

            entry = fileSystem.openFile (scoreEntryName);
        }

        return parseDocument (entry.get());
    }
}
