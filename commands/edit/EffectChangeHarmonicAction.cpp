#include "commands/edit/EffectChangeHarmonicAction.h"

namespace pvl
{
    EffectChangeHarmonicAction::EffectChangeHarmonicAction (SongDoc* doc)
        : ActionBase (doc, "Harmonic...", "Harmonic", actionId, actionFlags, juce::KeyPress ('h', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeHarmonicAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
