#include "editor/AudioCtrlTrackRowComp.h"

namespace pvl
{
    AudioCtrlTrackRowComp::AudioCtrlTrackRowComp (SongDoc& doc, int number) : CtrlTrackRowComp (doc, number)
    {
    }

    AudioCtrlTrackRowComp::~AudioCtrlTrackRowComp()
    {
    }
}
