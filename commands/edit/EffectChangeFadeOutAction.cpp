#include "commands/edit/EffectChangeFadeOutAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeFadeOutAction::EffectChangeFadeOutAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Fade out", "action.effects.change-fadeout", actionId, juce::KeyPress ('.', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), false,
                                  &NoteEffect::isFadeOut, &NoteEffect::setFadeOut)
    {
    }
}
