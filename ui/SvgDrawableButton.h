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
            button's height, at the opacity given (0 to 1); with whiteWhenOn the toggled image is white
            and the toggled background filled. */
        SvgDrawableButton (int resourceId, float imageMarginProportion, juce::DrawableButton::ButtonStyle,
                           float iconOpacity, bool whiteWhenOn);

        /** An image-fitted button with margin 0.15 at the opacity in percent. */
        SvgDrawableButton (int resourceId, int opacityPercent);

        ~SvgDrawableButton() override;

        /** Shows another icon: stores the id and rebuilds both images. */
        virtual void setSvgResource (int resourceId);

        /** On: the image sits on the button background with an outline; off: image fitted. */
        void setToggleLook (bool on);

        /** The icon's opacity, kept within 0..1; a change rebuilds the images. */
        void setOpacity (float opacity);

        /** A drop-down arrow at the right edge; the image area is narrowed for it. */
        void setArrow (bool shouldShowArrow)                { arrow = shouldShowArrow; repaint(); }
        bool hasArrow() const noexcept                      { return arrow; }

        /** A colour that replaces the look-and-feel's fill when its alpha is not zero. */
        void setCustomBackgroundColour (juce::Colour c)     { customBackground = c; repaint(); }
        juce::Colour getCustomBackgroundColour() const noexcept { return customBackground; }

        int getSvgResource() const noexcept                 { return resourceId; }
        float getIconOpacity() const noexcept               { return iconOpacity; }
        float getImageMarginProportion() const noexcept     { return imageMargin; }
        void setImageMarginProportion (float m)             { imageMargin = m; repaint(); }
        bool hasOutline() const noexcept                    { return outline; }
        bool isWhiteWhenOn() const noexcept                 { return whiteWhenOn; }

        /** True when the button has an icon to show. */
        bool hasIcon() const noexcept                       { return iconLoaded; }

        /** The alpha an icon opacity gives: 0 at or below 0, 255 at or above 1, else round(o × 255). */
        static juce::uint8 opacityToAlpha (float opacity);

        void lookAndFeelChanged() override;
        void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;
        juce::Rectangle<float> getImageBounds() const override;

    protected:
        void clicked() override;

    private:
        int resourceId = 0;
        float iconOpacity = 1.0f;
        float imageMargin = 0.15f;
        bool arrow = false;
        bool outline = false;
        bool whiteWhenOn = false;
        juce::Colour customBackground { 0x00000000 };
        bool iconLoaded = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgDrawableButton)
    };
}
