#include "commands/app/TrackMetronomeSoundAction.h"

namespace pvl
{
    TrackMetronomeSoundAction::TrackMetronomeSoundAction (SongDoc* doc)
        : TrackInputModeAction (doc, "Metronome sound", "Set the metronome sound type", actionId)
    {
    }
}
