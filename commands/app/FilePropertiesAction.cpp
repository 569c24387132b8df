#include "commands/app/FilePropertiesAction.h"

namespace pvl
{
    FilePropertiesAction::FilePropertiesAction (SongDoc* doc)
        : ActionBase (doc, "Song Info...", "Song properties", actionId, actionFlags, juce::KeyPress ('i', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool FilePropertiesAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
