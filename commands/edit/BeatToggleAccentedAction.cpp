#include "commands/edit/BeatToggleAccentedAction.h"

namespace pvl
{
    BeatToggleAccentedAction::BeatToggleAccentedAction (SongDoc* doc)
        : BeatAccentToggleBase (doc, "Accented", "Accented beat", actionId, actionFlags, false)
    {
    }
}
