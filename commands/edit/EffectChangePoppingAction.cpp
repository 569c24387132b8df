#include "commands/edit/EffectChangePoppingAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangePoppingAction::EffectChangePoppingAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Popping", "action.effects.change-popping", actionId, juce::KeyPress ('p', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), false,
                                  &NoteEffect::isPopping, &NoteEffect::setPopping)
    {
    }
}
