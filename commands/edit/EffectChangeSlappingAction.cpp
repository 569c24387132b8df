#include "commands/edit/EffectChangeSlappingAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeSlappingAction::EffectChangeSlappingAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Slapping", "action.effects.change-slapping", actionId, juce::KeyPress ('s', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isSlapping, &NoteEffect::setSlapping)
    {
    }
}
