#include "formats/guitarpro/GP4InputStream.h"

#include "formats/guitarpro/GTPSongReader.h"

namespace pvl
{
    GP4InputStream::GP4InputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v4.00", "FICHIER GUITAR PRO v4.06", "FICHIER GUITAR PRO L4.06");
        setFormat ("GuitarPro 4", "gp4");
    }

    GP4InputStream::~GP4InputStream() = default;

    std::shared_ptr<Song> GP4InputStream::read()
    {
        beginRead();

        return readGuarded ([this]
        {
            GTPSongReader reader (*this, getSongManagerRef(), GTPSongReader::gp4, getVersionIndex());
            return reader.readSong();
        });
    }
}
