#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    class LobbyViewBase;

    /** A page of the settings view: listed and titled by its component name, identified by an id.
        Message thread only. */
    class LobbyPageBase : public juce::Component
    {
    public:
        LobbyPageBase (int id, LobbyViewBase* view, const juce::String& name);
        ~LobbyPageBase() override;

        LobbyViewBase* view;
        int id;

        void paint (juce::Graphics&) override;
        void resized() override                         {}

        /** The page background: the list background colour of the default look-and-feel. */
        static juce::Colour getPageColour();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyPageBase)
    };
}
