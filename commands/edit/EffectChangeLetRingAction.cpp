#include "commands/edit/EffectChangeLetRingAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeLetRingAction::EffectChangeLetRingAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Let Ring", "action.effects.change-let-ring", actionId, juce::KeyPress ('i', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isLetRing, &NoteEffect::setLetRing)
    {
    }
}
