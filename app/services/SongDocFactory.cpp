#include "app/services/SongDocFactory.h"

namespace pvl
{
    void SongDocFactory::rebuildTemplates()
    {
        // No template exists before the song documents do; the list is rebuilt empty.
        templateNames.clear();
        ++numRebuilds;
    }
}
