#include "commands/edit/EffectChangeDeadAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeDeadAction::EffectChangeDeadAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Dead Note", "action.effects.change-dead", actionId, juce::KeyPress ('x', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isDeadNote, &NoteEffect::setDeadNote)
    {
    }
}
