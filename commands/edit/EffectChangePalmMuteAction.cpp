#include "commands/edit/EffectChangePalmMuteAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangePalmMuteAction::EffectChangePalmMuteAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Palm Mute", "action.effects.change-palm-mute", actionId, juce::KeyPress ('p', juce::ModifierKeys (0), 0), false,
                                  &NoteEffect::isPalmMute, &NoteEffect::setPalmMute)
    {
    }
}
