#include "commands/edit/ChangeTripletFeelAction.h"

namespace pvl
{
    ChangeTripletFeelAction::ChangeTripletFeelAction (SongDoc* doc)
        : ActionBase (doc, "Triplet Feel...", "Triplet feel", actionId, actionFlags, juce::KeyPress ('/', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeTripletFeelAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
