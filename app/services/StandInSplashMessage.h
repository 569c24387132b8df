#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A short message in a rounded bubble, centred over a window, that goes away after a time or
        at the next mouse click anywhere.

        A plain stand-in used while no splash of the user-interface kit has been installed with
        cmn::AppBase::setSplashFactory (the unit tests of the shell).
    */
    class StandInSplashMessage : public juce::Component,
                                   private juce::Timer
    {
    public:
        /** The space around the bubble. */
        static constexpr int border = 8;

        /** How often the message looks for a click or its expiry. */
        static constexpr int pollIntervalMs = 77;

        /** The widest a line of the message may be laid out. */
        static constexpr float maxTextWidth = 256.0f;

        StandInSplashMessage();
        ~StandInSplashMessage() override;

        /** Shows the text, centred over the given window when there is one, for the given time
            (0: until the next click). */
        void showMessage (const juce::AttributedString& text, int durationMs, juce::Component* centreOn);

        /** Hides the message. */
        void dismiss();

        void paint (juce::Graphics&) override;

    private:
        void timerCallback() override;

        juce::Rectangle<int> contentBounds;
        juce::TextLayout layout;
        float textMarginX = 20.0f, textMarginY = 14.0f;
        int clickCount = 0;
        juce::uint32 expiryTime = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandInSplashMessage)
    };
}
