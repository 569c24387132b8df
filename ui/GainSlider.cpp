#include "ui/GainSlider.h"

#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr int gainPopupHoverTimeoutMs = 2000;
        constexpr double minusInfinityDb = -100.0;
        constexpr float snapToZeroDb = 0.15f;
        constexpr juce::uint8 zeroLineAlpha = 191;
        constexpr juce::uint8 restingThumbAlpha = 153;
    }

    GainSlider::GainSlider (bool horizontal, const juce::String& name, double top, double spare, double bottom)
        : juce::Slider (horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical, juce::Slider::NoTextBox),
          sliderName (name), bottomDb (bottom), spareDb (spare), topDb (top)
    {
        thumbSize = [] (GainSlider& s) { return s.defaultThumbSize(); };
        thumbPainter = &GainSlider::paintDefaultThumb;

        setPopupDisplayEnabled (true, true, nullptr, gainPopupHoverTimeoutMs);
        setTextValueSuffix (" dB");
        setNumDecimalPlacesToDisplay (0);
        setScrollWheelEnabled (false);

        const auto clampTo = [] (double start, double end, double v) { return juce::jlimit (start, end, v); };
        juce::NormalisableRange<double> range (0.0, 1.0, clampTo, clampTo, clampTo);

        // A top level that is not above the bottom level leaves nothing to slide over.
        if (topDb <= bottomDb)
            range.end = 0.0;

        setNormalisableRange (range);

        onValueChange = [this]
        {
            const auto level = getGainDb();
            listeners.call ([this, level] (Listener& l) { l.gainSliderValueChanged (this, level); });
        };

        onDragStart = [this]
        {
            dragStartDb = getGainDb();
            listeners.call ([this] (Listener& l) { l.gainSliderDragStarted (this, dragStartDb); });
        };

        onDragEnd = [this]
        {
            const auto level = getGainDb();
            listeners.call ([this, level] (Listener& l) { l.gainSliderDragEnded (this, dragStartDb, level); });
        };

        setOpaque (false);
    }

    GainSlider::~GainSlider() = default;

    double GainSlider::gainToDb (double value, double bottom, double top)
    {
        return value > 0.0 ? top + 20.0 * std::log (value) : bottom;
    }

    double GainSlider::dbToGain (double level, double bottom, double top)
    {
        return level > bottom ? std::exp ((level - top) * 0.05) : 0.0;
    }

    float GainSlider::getGainDb() const           { return (float) gainToDb (getValue(), bottomDb, topDb); }

    void GainSlider::setGainDb (float level)
    {
        setValue (dbToGain (level, bottomDb, topDb), juce::dontSendNotification);
    }

    double GainSlider::getZeroDbValue() const
    {
        return bottomDb < 0.0 ? std::exp (-topDb * 0.05) : 0.0;
    }

    void GainSlider::addListener (Listener* l)
    {
        if (l != nullptr && ! listeners.contains (l))
            listeners.add (l);
    }

    void GainSlider::removeListener (Listener* l)     { listeners.remove (l); }

    double GainSlider::snapValue (double value, juce::Slider::DragMode)
    {
        auto level = (float) gainToDb (value, bottomDb, topDb);
        level = (float) juce::roundToInt (10.0f * level) / 10.0f;

        if (std::abs (level) <= snapToZeroDb)
            level = 0.0f;

        return dbToGain (level, bottomDb, topDb);
    }

    juce::String GainSlider::getTextFromValue (double value)
    {
        const auto level = (float) gainToDb ((double) (float) value, bottomDb, topDb);

        if (std::abs (level) < 0.1f)
            return "0 dB";

        if (level <= minusInfinityDb)
            return "-inf";

        return (level > 0.0f ? "+" : "") + juce::String (level, 1) + " dB";
    }

    void GainSlider::mouseDoubleClick (const juce::MouseEvent&)
    {
        juce::MessageManager::callAsync ([slider = juce::Component::SafePointer<GainSlider> (this)]
        {
            if (auto* s = slider.getComponent())
                s->setValue (s->getZeroDbValue(), juce::sendNotificationAsync);
        });
    }

    void GainSlider::resized()
    {
        juce::Slider::resized();
    }

    float GainSlider::defaultThumbSize()
    {
        return (float) getLookAndFeel().getSliderThumbRadius (*this) - 2.0f;
    }

    void GainSlider::paint (juce::Graphics& g)
    {
        const float t = thumbSize != nullptr ? thumbSize (*this) : defaultThumbSize();
        const auto style = getSliderStyle();
        const bool linear = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical;
        const float zeroPos = linear ? getPositionOfValue (getZeroDbValue()) : 0.0f;
        const float valuePos = linear ? getPositionOfValue (getValue()) : 0.0f;
        const bool mouseOver = isMouseOver (false);
        const bool dragging = getThumbBeingDragged() == 0;
        const bool vertical = style == juce::Slider::LinearVertical;

        juce::Rectangle<float> thumb;

        if (vertical)
        {
            g.setColour (getAppLookAndFeel().accentColour.withAlpha (zeroLineAlpha));
            g.fillRect (juce::Rectangle<float> (t - 1.0f, zeroPos - 0.5f, (float) getWidth() - 2.0f * (t - 1.0f), 1.0f));
            thumb = { 0.0f, valuePos - t / 2.0f, (float) getWidth(), t };
        }
        else
        {
            thumb = { valuePos - t / 2.0f, 0.0f, t, (float) getHeight() };
        }

        const auto& painter = thumbPainter != nullptr ? thumbPainter : ThumbPainter (&GainSlider::paintDefaultThumb);
        painter (g, vertical, thumb, isEnabled(), dragging, mouseOver, dragging);
    }

    void GainSlider::paintDefaultThumb (juce::Graphics& g, bool, juce::Rectangle<float> area,
                                        bool enabled, bool dragging, bool mouseOver, bool pressed)
    {
        auto& lf = getAppLookAndFeel();

        auto fill = enabled ? (pressed ? lf.buttonDownColour : (mouseOver ? lf.buttonOverColour : lf.buttonColour))
                            : lf.buttonColour.withAlpha ((juce::uint8) juce::jmin (255, lf.buttonColour.getAlpha() / 2));

        const auto outline = dragging ? lf.accentColour.withAlpha ((juce::uint8) 128)
                                      : lf.buttonOutlineColour.withAlpha ((juce::uint8) (enabled ? 204 : 51));

        if (! mouseOver && ! pressed)
            fill = fill.withAlpha (restingThumbAlpha);

        g.setColour (fill);
        g.fillRect (area);
        g.setColour (outline);
        g.drawRect (area.toNearestInt(), 1);
    }
}
