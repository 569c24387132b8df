#include "commands/edit/EffectChangeSlideAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeSlideAction::EffectChangeSlideAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Slide", "action.effects.change-slide", actionId, juce::KeyPress ('s', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), false,
                                  &NoteEffect::isSlide, &NoteEffect::setSlide)
    {
    }
}
