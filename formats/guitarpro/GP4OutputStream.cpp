#include "formats/guitarpro/GP4OutputStream.h"

#include "score/doc/GTPFormatException.h"

namespace pvl
{
    GP4OutputStream::GP4OutputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v4.00");
        setFormat ("GuitarPro 4", "gp4");
    }

    GP4OutputStream::~GP4OutputStream() = default;

    void GP4OutputStream::write (const std::shared_ptr<Song>& song)
    {
        if (song == nullptr)
            throw GTPFormatException (writeFailedText);

        writeSong (*song, gp4);
    }
}
