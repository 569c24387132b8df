#include "formats/guitarpro/GP5OutputStream.h"

#include "score/doc/GTPFormatException.h"

namespace pvl
{
    GP5OutputStream::GP5OutputStream()
    {
        setVersionStrings ("FICHIER GUITAR PRO v5.00");
        setFormat ("GuitarPro 5", "gp5");
    }

    GP5OutputStream::~GP5OutputStream() = default;

    void GP5OutputStream::write (const std::shared_ptr<Song>& song)
    {
        if (song == nullptr)
            throw GTPFormatException (writeFailedText);

        writeSong (*song, gp5);
    }
}
