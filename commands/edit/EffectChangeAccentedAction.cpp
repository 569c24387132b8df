#include "commands/edit/EffectChangeAccentedAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeAccentedAction::EffectChangeAccentedAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Accented Note", "action.effects.change-accented", actionId, juce::KeyPress (';', juce::ModifierKeys (0), 0), true,
                                  &NoteEffect::isAccentuatedNote, &NoteEffect::setAccentuatedNote)
    {
    }
}
