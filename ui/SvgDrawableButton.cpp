#include "ui/SvgDrawableButton.h"

#include "ui/BaseLookAndFeel.h"
#include "app/BinResManager.h"

namespace cmn
{
    namespace
    {
        /** The icon's inset never takes more than this share of the button's width or height. */
        constexpr float maxInsetProportion = 0.3f;
        constexpr float arrowProportion = 0.8f;
    }

    SvgDrawableButton::SvgDrawableButton (int id, float imageMarginProportion, juce::DrawableButton::ButtonStyle style,
                                          float opacity, bool whiteOn)
        : juce::DrawableButton (juce::String(), style),
          iconOpacity (juce::jlimit (0.0f, 1.0f, opacity)),
          imageMargin (imageMarginProportion),
          whiteWhenOn (whiteOn)
    {
        setSvgResource (id);
    }

    SvgDrawableButton::SvgDrawableButton (int id, int opacityPercent)
        : SvgDrawableButton (id, 0.15f, juce::DrawableButton::ImageFitted, (float) opacityPercent / 100.0f, false)
    {
    }

    SvgDrawableButton::~SvgDrawableButton() = default;

    juce::uint8 SvgDrawableButton::opacityToAlpha (float opacity)
    {
        if (opacity <= 0.0f)
            return 0;

        if (opacity >= 1.0f)
            return 255;

        return (juce::uint8) juce::roundToInt (opacity * 255.0f);
    }

    void SvgDrawableButton::setSvgResource (int id)
    {
        resourceId = id;

        const auto svg = BinResManager::loadXml (id);

        if (svg == nullptr)
        {
            // JUCE wants a normal image: an empty drawing stands for none.
            const juce::DrawableComposite none;
            setImages (&none);
            iconLoaded = false;
            return;
        }

        auto& lf = getAppLookAndFeel();
        const auto alpha = opacityToAlpha (iconOpacity);
        const bool whiteOn = whiteWhenOn || getStyle() == juce::DrawableButton::ImageOnButtonBackground;
        const auto normal = BinResManager::loadSvgDrawable (svg.get(), lf.textColour.withAlpha (alpha));
        const auto on = BinResManager::loadSvgDrawable (svg.get(), (whiteOn ? juce::Colours::white : lf.accentColour)
                                                                       .withAlpha (alpha));

        setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
        iconLoaded = normal != nullptr;
    }

    void SvgDrawableButton::setToggleLook (bool on)
    {
        const auto style = on ? juce::DrawableButton::ImageOnButtonBackground : juce::DrawableButton::ImageFitted;
        const bool styleChanged = style != getStyle();

        if (styleChanged)
            setButtonStyle (style);

        const bool outlineChanged = outline != on;
        outline = on;

        // A fresh image-fitted button still takes the outline flag and rebuilds its images once.
        if (styleChanged || outlineChanged || ! on)
        {
            setSvgResource (resourceId);
            repaint();
        }
    }

    void SvgDrawableButton::setOpacity (float opacity)
    {
        opacity = juce::jlimit (0.0f, 1.0f, opacity);

        if (opacity == iconOpacity)
            return;

        iconOpacity = opacity;
        setSvgResource (resourceId);
    }

    void SvgDrawableButton::lookAndFeelChanged()
    {
        juce::DrawableButton::lookAndFeelChanged();
        setSvgResource (resourceId);
    }

    void SvgDrawableButton::clicked()
    {
        setState (juce::Button::buttonNormal);
        repaint();
    }

    void SvgDrawableButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
    {
        auto& lf = getAppLookAndFeel();

        if (getStyle() == juce::DrawableButton::ImageOnButtonBackground)
        {
            lf.drawSvgButtonBackground (g, *this, outline, isMouseOverButton, isButtonDown, customBackground);
        }
        else if (getToggleState() && whiteWhenOn)
        {
            auto fill = customBackground;
            const bool computed = fill.getAlpha() == 0;

            if (computed)
            {
                juce::Colour unusedOutline;
                lf.getButtonStateColours (isEnabled(), true, hasKeyboardFocus (false), isButtonDown, isMouseOverButton,
                                          fill, unusedOutline);
            }

            lf.fillButtonArea (g, fill, getWidth(), getHeight(), computed);
        }
        else
        {
            lf.drawDrawableButton (g, *this, isMouseOverButton, isButtonDown);
        }

        if (arrow)
        {
            const int d = juce::roundToInt ((float) getHeight() * arrowProportion);
            BaseLookAndFeel::drawDropDownArrow (g, getToggleState() ? juce::Colours::white : lf.textColour, isEnabled(),
                                                getWidth() - d, (getHeight() - d) / 2, d - 3, d);
        }
    }

    juce::Rectangle<float> SvgDrawableButton::getImageBounds() const
    {
        auto bounds = getLocalBounds();
        const int width = getWidth(), height = getHeight();

        if (arrow)
            bounds.setWidth (bounds.getWidth() - juce::jmin (width, juce::roundToInt ((float) height * arrowProportion) / 2));

        if (getStyle() == juce::DrawableButton::ImageStretched)
            return bounds.toFloat();

        const int margin = juce::roundToInt ((float) height * imageMargin);
        int indentX = juce::jmin (juce::roundToInt ((float) width * maxInsetProportion), margin);
        int indentY = juce::jmin (juce::roundToInt ((float) height * maxInsetProportion), margin);

        if (getStyle() == juce::DrawableButton::ImageOnButtonBackground)
        {
            indentX = juce::jmax (width / 4, indentX);
            indentY = juce::jmax (height / 4, indentY);
        }
        else if (getStyle() == juce::DrawableButton::ImageAboveTextLabel)
        {
            bounds.setHeight (juce::jmax (0, bounds.getHeight() - juce::jmin (16, juce::roundToInt ((float) height * 0.1f))));
        }

        return bounds.reduced (juce::jmin (indentX, bounds.getWidth() / 2), juce::jmin (indentY, bounds.getHeight() / 2)).toFloat();
    }
}
