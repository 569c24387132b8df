#include "commands/edit/BeatToggleHAccentedAction.h"

namespace pvl
{
    BeatToggleHAccentedAction::BeatToggleHAccentedAction (SongDoc* doc)
        : BeatAccentToggleBase (doc, "Heav. Accented", "Heavily accented beat", actionId, actionFlags, true)
    {
    }
}
