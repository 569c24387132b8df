#include "editor/VornProcessor.h"

namespace pvl
{
    VornProcessor::VornProcessor (SongDoc& doc) : document (doc)
    {
    }

    VornProcessor::~VornProcessor() = default;
}
