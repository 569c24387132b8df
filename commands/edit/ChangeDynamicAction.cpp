#include "commands/edit/ChangeDynamicAction.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicAction::ChangeDynamicAction (SongDoc* doc)
        : ActionBase (doc, "Dynamic...", "Dynamic", actionId, actionFlags, juce::KeyPress ('y', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
        setCategory ("Beat");
    }

    ChangeDynamicAction::ChangeDynamicAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                              int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : ActionBase (doc, name, description, id, flags, defaultKey)
    {
        setCategory ("Beat");
    }

    bool ChangeDynamicAction::isEnabled() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr;
    }

    bool ChangeDynamicAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
