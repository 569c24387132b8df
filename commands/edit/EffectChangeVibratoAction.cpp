#include "commands/edit/EffectChangeVibratoAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeVibratoAction::EffectChangeVibratoAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Vibrato", "action.effects.change-vibrato", actionId, juce::KeyPress ('v', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isVibrato, &NoteEffect::setVibrato)
    {
    }
}
