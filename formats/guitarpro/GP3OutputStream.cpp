#include "formats/guitarpro/GP3OutputStream.h"

#include "score/doc/GTPFormatException.h"

namespace pvl
{
    GP3OutputStream::GP3OutputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v3.00");
        setFormat ("GuitarPro 3", "gp3");
    }

    GP3OutputStream::~GP3OutputStream() = default;

    void GP3OutputStream::write (const std::shared_ptr<Song>& song)
    {
        if (song == nullptr)
            throw GTPFormatException (writeFailedText);

        writeSong (*song, gp3);
    }
}
