#include "formats/guitarpro/GP3InputStream.h"

#include "formats/guitarpro/GTPSongReader.h"

namespace pvl
{
    GP3InputStream::GP3InputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v3.00");
        setFormat ("GuitarPro 3", "gp3");
        setCharset (GTPSettings::asciiCharset);
    }

    GP3InputStream::~GP3InputStream() = default;

    std::shared_ptr<Song> GP3InputStream::read()
    {
        beginRead();

        return readGuarded ([this]
        {
            GTPSongReader reader (*this, getSongManagerRef(), GTPSongReader::gp3, getVersionIndex());
            return reader.readSong();
        });
    }
}
