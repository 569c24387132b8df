#include "commands/edit/EffectChangeGhostAction.h"

#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeGhostAction::EffectChangeGhostAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Ghost Note", "action.effects.change-ghost", actionId, juce::KeyPress ('o', juce::ModifierKeys (0), 0), true,
                                  &NoteEffect::isGhostNote, &NoteEffect::setGhostNote)
    {
    }
}
