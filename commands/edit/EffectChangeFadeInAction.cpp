#include "commands/edit/EffectChangeFadeInAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeFadeInAction::EffectChangeFadeInAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Fade In", "action.effects.change-fadein", actionId, juce::KeyPress (',', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), false,
                                  &NoteEffect::isFadeIn, &NoteEffect::setFadeIn)
    {
    }
}
