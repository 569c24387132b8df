#include "commands/edit/EffectChangeTappingAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeTappingAction::EffectChangeTappingAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Tapping", "action.effects.change-tapping", actionId, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), false,
                                  &NoteEffect::isTapping, &NoteEffect::setTapping)
    {
    }
}
