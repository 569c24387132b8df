#include "editor/MetronomeCtrlTrackRowComp.h"

namespace pvl
{
    MetronomeCtrlTrackRowComp::MetronomeCtrlTrackRowComp (SongDoc& doc) : CtrlTrackRowComp (doc, metronomeTrack)
    {
    }

    MetronomeCtrlTrackRowComp::~MetronomeCtrlTrackRowComp()
    {
    }
}
