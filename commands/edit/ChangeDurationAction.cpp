#include "commands/edit/ChangeDurationAction.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDurationAction::ChangeDurationAction (SongDoc* doc)
        : ActionBase (doc, "Duration...", "Duration", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
        setCategory ("Beat");
    }

    ChangeDurationAction::ChangeDurationAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : ActionBase (doc, name, description, id, flags, defaultKey)
    {
        setCategory ("Beat");
    }

    bool ChangeDurationAction::isEnabled() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr;
    }

    bool ChangeDurationAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
