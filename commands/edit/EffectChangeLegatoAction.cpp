#include "commands/edit/EffectChangeLegatoAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeLegatoAction::EffectChangeLegatoAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Legato", "action.effects.change-legato", actionId, juce::KeyPress ('H', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), false,
                                  &NoteEffect::isLegato, &NoteEffect::setLegato)
    {
    }
}
