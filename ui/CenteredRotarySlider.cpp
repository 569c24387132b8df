#include "ui/CenteredRotarySlider.h"

#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        const juce::Colour grey (0x80808080);
        constexpr float ringInnerProportion = 0.7f;
        constexpr float smallKnobRadius = 10.0f;
    }

    CenteredRotarySlider::CenteredRotarySlider (double maximum, double interval)
        : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    {
        setRange (-maximum, maximum, interval);
        setOpaque (false);
    }

    bool CenteredRotarySlider::isEnabledWithParents() const
    {
        for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
            if (! c->isEnabled())
                return false;

        return true;
    }

    juce::String CenteredRotarySlider::getTextFromValue (double value)
    {
        const auto r = (long long) std::nearbyint (value);
        return (r > 0 ? "+" : "") + juce::String (r) + getTextValueSuffix();
    }

    double CenteredRotarySlider::snapValue (double value, juce::Slider::DragMode)
    {
        if (juce::roundToInt (getInterval()) < 1)
            return value;

        return std::nearbyint (value);
    }

    void CenteredRotarySlider::mouseDoubleClick (const juce::MouseEvent& e)
    {
        if (isEnabledWithParents())
            juce::Slider::mouseDoubleClick (e);

        setValue (0.0, juce::sendNotificationAsync);
    }

    juce::Colour CenteredRotarySlider::getValueColour (bool highlighted)
    {
        return getAppLookAndFeel().accentColour.withAlpha (highlighted ? 1.0f : 0.7f);
    }

    void CenteredRotarySlider::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        const auto bounds = getLocalBounds().toFloat();
        const float cx = bounds.getCentreX(), cy = bounds.getCentreY();
        const float r = juce::jmin (0.5f * bounds.getWidth(), 0.5f * bounds.getHeight()) - 2.0f;
        const auto params = getRotaryParameters();
        const float a0 = params.startAngleRadians, a1 = params.endAngleRadians;
        const auto p = (float) valueToProportionOfLength (getValue());
        const float angle = a0 + p * (a1 - a0);

        const bool enabled = isEnabledWithParents();
        const bool active = enabled && (isMouseOverOrDragging());
        const auto needleColour = enabled ? lf.accentColour.withAlpha (active ? 1.0f : 0.7f) : grey;
        const auto transform = juce::AffineTransform::rotation (angle).translated (cx, cy);

        if (r > smallKnobRadius)
        {
            const juce::Rectangle<float> square (cx - r, cy - r, 2.0f * r, 2.0f * r);

            juce::Path track;
            track.addPieSegment (square, a0, a1, ringInnerProportion);
            track.closeSubPath();
            g.setColour (lf.toolbarColour);
            g.fillPath (track);

            const float top = juce::MathConstants<float>::twoPi;

            if (p != 0.5f)
            {
                juce::Path arc;

                if (p < 0.5f)
                    arc.addPieSegment (square, angle, top, ringInnerProportion);
                else
                    arc.addPieSegment (square, top, angle, ringInnerProportion);

                g.setColour (enabled ? getValueColour (active) : grey);
                g.fillPath (arc);
            }

            g.setColour (enabled ? lf.outlineColour : grey);
            g.strokePath (track, juce::PathStrokeType (enabled ? 1.2f : 0.3f));

            juce::Path needle;
            needle.addTriangle (-0.2f * r, 0.0f, 0.0f, -0.77f * r, 0.2f * r, 0.0f);
            needle.addEllipse (-0.2f * r, -0.2f * r, 0.4f * r, 0.4f * r);
            g.setColour (needleColour);
            g.fillPath (needle, transform);
            return;
        }

        juce::Path ring, pointer, shape;
        ring.addEllipse (-0.8f * r, -0.8f * r, 1.6f * r, 1.6f * r);
        juce::PathStrokeType (0.2f * r).createStrokedPath (shape, ring);
        pointer.startNewSubPath (0.0f, 0.0f);
        pointer.lineTo (0.0f, -r);
        juce::Path line;
        juce::PathStrokeType (0.4f * r).createStrokedPath (line, pointer);
        shape.addPath (line);

        g.setColour (needleColour);
        g.fillPath (shape, transform);
    }
}
