#include "commands/edit/EffectChangeStaccatoAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeStaccatoAction::EffectChangeStaccatoAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Staccato", "action.effects.change-staccato", actionId, juce::KeyPress ('\'', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isStaccato, &NoteEffect::setStaccato)
    {
    }
}
