#include "ui/SvgDrawableButton.h"

#include "ui/BaseLookAndFeel.h"
#include "ui/SvgIconSource.h"

namespace cmn
{
    namespace
    {
        /** The icon never takes less than 40 % of the button's width or height. */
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

        const auto svg = SvgIconSource::loadXml (id);

        if (svg == nullptr)
        {
            setImages (nullptr);
            return;
        }

        auto& lf = getAppLookAndFeel();
        const auto normal = SvgIconSource::loadSvgDrawable (svg.get(), lf.textColour.withAlpha (iconOpacity));
        const auto on = SvgIconSource::loadSvgDrawable (svg.get(), (whiteWhenOn ? juce::Colours::white : lf.accentColour)
                                                                       .withAlpha (iconOpacity));

        setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
    }

    void SvgDrawableButton::lookAndFeelChanged()
    {
        juce::DrawableButton::lookAndFeelChanged();
        setSvgResource (resourceId);
    }

    juce::Rectangle<float> SvgDrawableButton::getImageBounds() const
    {
        const auto bounds = getLocalBounds().toFloat();
        const float inset = juce::jmin ((float) getHeight() * imageMargin,
                                        bounds.getWidth() * maxInsetProportion,
                                        bounds.getHeight() * maxInsetProportion);
        return bounds.reduced (inset);
    }
}
