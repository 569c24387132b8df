#include "editor/PHostTrackRowComp.h"

namespace pvl
{
    PHostTrackRowComp::PHostTrackRowComp (SongDoc& doc) : CtrlTrackRowComp (doc, pluginHostTrack)
    {
    }

    PHostTrackRowComp::~PHostTrackRowComp()
    {
    }
}
