#include "commands/edit/EffectChangeHammerAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeHammerAction::EffectChangeHammerAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Hammer", "action.effects.change-hammer", actionId, juce::KeyPress ('h', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isHammer, &NoteEffect::setHammer)
    {
    }
}
