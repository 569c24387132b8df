#include "commands/edit/EffectChangeHeavilyAccented.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeHeavilyAccented::EffectChangeHeavilyAccented (SongDoc* doc)
        : EffectChangeActionBase (doc, "Heavily Accented Note", "action.effects.change-heavily-accented", actionId, juce::KeyPress (';', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), true,
                                  &NoteEffect::isHeavyAccentuatedNote, &NoteEffect::setHeavyAccentuatedNote)
    {
    }
}
