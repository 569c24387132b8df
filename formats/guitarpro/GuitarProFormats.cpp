#include "formats/guitarpro/GuitarProFormats.h"

#include "formats/guitarpro/GP3InputStream.h"
#include "formats/guitarpro/GP3OutputStream.h"
#include "formats/guitarpro/GP4InputStream.h"
#include "formats/guitarpro/GP4OutputStream.h"
#include "formats/guitarpro/GP5InputStream.h"
#include "formats/guitarpro/GP5OutputStream.h"
#include "formats/guitarpro/GPXInputStream.h"
#include "score/doc/FileFormatManager.h"

namespace pvl
{
    void GuitarProFormats::registerFormats (FileFormatManager& registry)
    {
        registry.addReader (std::make_shared<GPXInputStream>());
        registry.addReader (std::make_shared<GP5InputStream>());
        registry.addReader (std::make_shared<GP4InputStream>());
        registry.addReader (std::make_shared<GP3InputStream>());

        registry.addWriter (std::make_shared<GP5OutputStream>());
        registry.addWriter (std::make_shared<GP4OutputStream>());
        registry.addWriter (std::make_shared<GP3OutputStream>());
    }
}
