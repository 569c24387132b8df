#include "ui/SvgDrawableButton.h"

#include "ui/BaseLookAndFeel.h"
#include "app/BinResManager.h"

namespace cmn
{
    namespace
    {
        /** The icon's inset never takes more than this share of the button's width or height. */
        constexpr float maxInsetProportion = 0.3f;
    }

    SvgDrawableButton::SvgDrawableButton (int id, float imageMarginProportion, juce::DrawableButton::ButtonStyle style,
                                          float opacity, bool whiteOn)
        : juce::DrawableButton (juce::String(), style),
          imageMargin (imageMarginProportion),
          iconOpacity (juce::jlimit (0.0f, 1.0f, opacity)),
          whiteWhenOn (whiteOn)
    {
        setSvgResource (id);
    }

    void SvgDrawableButton::setSvgResource (int id)
    {
        resourceId = id;

        const auto svg = BinResManager::loadXml (id);

        if (svg == nullptr)
        {
            setImages (nullptr);
            return;
        }

        auto& lf = getAppLookAndFeel();
        const auto normal = BinResManager::loadSvgDrawable (svg.get(), lf.textColour.withAlpha (iconOpacity));
        const bool whiteOn = whiteWhenOn || getStyle() == juce::DrawableButton::ImageOnButtonBackground;
        const auto on = BinResManager::loadSvgDrawable (svg.get(), (whiteOn ? juce::Colours::white : lf.accentColour)
                                                                       .withAlpha (iconOpacity));

        setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
    }

    void SvgDrawableButton::lookAndFeelChanged()
    {
        juce::DrawableButton::lookAndFeelChanged();
        setSvgResource (resourceId);
    }

    void SvgDrawableButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
    {
        auto& lf = getAppLookAndFeel();

        if (getStyle() == juce::DrawableButton::ImageOnButtonBackground)
        {
            lf.drawSvgButtonBackground (g, *this, false, isMouseOverButton, isButtonDown, juce::Colour());
        }
        else if (getToggleState() && whiteWhenOn)
        {
            juce::Colour fill, outline;
            lf.getButtonStateColours (isEnabled(), true, hasKeyboardFocus (false), isButtonDown, isMouseOverButton,
                                      fill, outline);
            lf.fillButtonArea (g, fill, getWidth(), getHeight(), true);
        }
        else
        {
            lf.drawDrawableButton (g, *this, isMouseOverButton, isButtonDown);
        }
    }

    juce::Rectangle<float> SvgDrawableButton::getImageBounds() const
    {
        auto bounds = getLocalBounds();

        if (getStyle() == juce::DrawableButton::ImageStretched)
            return bounds.toFloat();

        const int width = getWidth(), height = getHeight();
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
