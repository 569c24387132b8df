#include "commands/framework/ActionKeyListener.h"

namespace pvl
{
    namespace
    {
        /** The unshifted key of a US layout for a shifted punctuation character, or 0. */
        int getUnshiftedPunctuation (int keyCode) noexcept
        {
            switch (keyCode)
            {
                case ':':  return ';';
                case '<':  return ',';
                case '>':  return '.';
                case '"':  return '\'';
                case '?':  return '/';
                case '{':  return '[';
                case '}':  return ']';
                case '_':  return '-';
                default:   return 0;
            }
        }
    }

    ActionKeyListener::ActionKeyListener (juce::KeyPressMappingSet& m) : mappings (m)
    {
    }

    juce::KeyPress ActionKeyListener::normalise (const juce::KeyPress& typed)
    {
        const auto code = typed.getKeyCode();
        // Mouse buttons held while typing do not change the key.
        const juce::ModifierKeys mods (typed.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers);

        if (mods.isShiftDown())
        {
            if (auto base = getUnshiftedPunctuation (code); base != 0)
                return juce::KeyPress (base, mods, 0);

            // Plus is typed with Shift on most layouts but stored as a key of its own.
            if (code == '+')
                return juce::KeyPress (code, mods.withoutFlags (juce::ModifierKeys::shiftModifier), 0);
        }

        return juce::KeyPress (code, mods, 0);
    }

    juce::Array<juce::CommandID> ActionKeyListener::findCommands (const juce::KeyPressMappingSet& set, const juce::KeyPress& typed)
    {
        juce::Array<juce::CommandID> found;
        const auto key = normalise (typed);
        auto& commandManager = set.getCommandManager();

        for (int i = 0; i < commandManager.getNumCommands(); ++i)
            if (auto* info = commandManager.getCommandForIndex (i))
                if (set.getKeyPressesAssignedToCommand (info->commandID).contains (key))
                    found.add (info->commandID);

        return found;
    }

    bool ActionKeyListener::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
    {
        return mappings.keyPressed (normalise (key), originatingComponent);
    }

    bool ActionKeyListener::keyStateChanged (bool isKeyDown, juce::Component* originatingComponent)
    {
        return mappings.keyStateChanged (isKeyDown, originatingComponent);
    }
}
