#include "formats/guitarpro/GP5InputStream.h"

#include "formats/guitarpro/GTPSongReader.h"

namespace pvl
{
    GP5InputStream::GP5InputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v5.00", "FICHIER GUITAR PRO v5.10");
        setFormat ("GuitarPro 5", "gp5");
    }

    GP5InputStream::~GP5InputStream() = default;

    std::shared_ptr<Song> GP5InputStream::read()
    {
        beginRead();

        return readGuarded ([this]
        {
            GTPSongReader reader (*this, getSongManagerRef(), GTPSongReader::gp5, getVersionIndex());
            return reader.readSong();
        });
    }
}
