#include "editor/MovieCtrlTrackRowComp.h"

namespace pvl
{
    MovieCtrlTrackRowComp::MovieCtrlTrackRowComp (SongDoc& doc) : CtrlTrackRowComp (doc, movieTrack)
    {
    }

    MovieCtrlTrackRowComp::~MovieCtrlTrackRowComp()
    {
    }
}
