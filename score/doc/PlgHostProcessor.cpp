#include "score/doc/PlgHostProcessor.h"

namespace pvl
{
    PlgHostProcessor::PlgHostProcessor (SongDoc& doc) : document (doc)
    {
    }

    PlgHostProcessor::~PlgHostProcessor() = default;
}
