#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A short message in a rounded bubble with a drop shadow, centred over the main window, that
        fades out after a time or goes at the next mouse click anywhere. Hiding never deletes it.
    */
    class SplashMessageComponent : public juce::Component,
                                   public juce::Timer
    {
    public:
        /** How often the message looks for a click or its expiry. */
        static constexpr int pollIntervalMs = 77;

        /** The widest a line of the message may be laid out. */
        static constexpr float maxTextWidth = 256.0f;

        SplashMessageComponent();
        ~SplashMessageComponent() override;

        /** Shows the text for the time given (below 1 ms: until the next click). The last argument
            has no effect. */
        void showMessage (const juce::AttributedString& text, int durationMs, bool unused = false);

        /** Stops watching and hides the message, fading out when asked. */
        void dismiss (bool fade);

        /** The bubble inside the component. */
        juce::Rectangle<int> getContentBounds() const noexcept  { return contentBounds; }

        int fadeOutMs = 1000;

        void paint (juce::Graphics&) override;
        void timerCallback() override;

    private:
        juce::Rectangle<int> contentBounds;
        juce::DropShadowEffect shadow;
        int clickCount = 0;
        juce::TextLayout layout;
        juce::uint32 expiryTime = 0;
        int border = 8;
        float textMarginX = 20.0f, textMarginY = 14.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplashMessageComponent)
    };
}
