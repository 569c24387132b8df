#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** Hands typed keys to a key-mapping set after bringing them into the form in which the
        commands store their keys, so that every default key reaches its command whatever the
        window system delivers.

        The X11 back end delivers a shifted punctuation key as the shifted character (Shift+;
        arrives as ':' with Shift) and a number-pad digit as the plain digit; the commands store
        the unshifted key with Shift, and Plus as a key of its own. Letters need nothing: key
        presses compare letters without regard to case.

        Message thread.
    */
    class ActionKeyListener : public juce::KeyListener
    {
    public:
        /** Forwards to the set, which must outlive the listener. */
        explicit ActionKeyListener (juce::KeyPressMappingSet& mappings);

        /** The typed key in the form the commands store. */
        static juce::KeyPress normalise (const juce::KeyPress& typed);

        /** Every command of the set's manager with a key that the typed key matches. */
        static juce::Array<juce::CommandID> findCommands (const juce::KeyPressMappingSet& mappings, const juce::KeyPress& typed);

        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
        bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    private:
        juce::KeyPressMappingSet& mappings;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionKeyListener)
    };
}
