#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A drawable button whose normal and toggled-on images are one SVG icon recoloured from the
        desktop's default look-and-feel, so that the icon follows the theme.
    */
    class SvgDrawableButton : public juce::DrawableButton
    {
    public:
        /** A button of the style given showing the icon, inset on each side by the proportion of the
            button's height, at the opacity given (0 to 1); with whiteWhenOn the toggled image is white. */
        SvgDrawableButton (int resourceId, float imageMarginProportion, juce::DrawableButton::ButtonStyle,
                           float iconOpacity, bool whiteWhenOn);

        /** Shows another icon. */
        virtual void setSvgResource (int resourceId);

        /** The icon shown. */
        int getSvgResource() const noexcept                 { return resourceId; }

        /** The icon's opacity. */
        float getIconOpacity() const noexcept               { return iconOpacity; }

        /** The icon's inset as a proportion of the button's height. */
        float getImageMarginProportion() const noexcept     { return imageMargin; }

        /** True when the button has an icon to show. */
        bool hasIcon() const noexcept                       { return getNormalImage() != nullptr; }

        void lookAndFeelChanged() override;
        void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;
        juce::Rectangle<float> getImageBounds() const override;

    private:
        int resourceId = 0;
        float imageMargin = 0.15f;
        float iconOpacity = 1.0f;
        bool whiteWhenOn = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgDrawableButton)
    };
}
