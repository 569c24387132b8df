#include "ui/HelpCalloutComp.h"

#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    HelpCalloutComp::HelpCalloutComp (const juce::String& text)
    {
        auto& lf = getAppLookAndFeel();
        const auto font = lf.getFont();
        lineHeight = juce::roundToInt (font.getHeight() + 0.5f);
        lines.addLines (text);

        float widest = 0.0f;

        for (auto& line : lines)
            widest = juce::jmax (widest, font.getStringWidthFloat (line));

        setSize ((int) std::ceil (widest) + 2 * margin, lines.size() * lineHeight + 2 * margin);
    }

    void HelpCalloutComp::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        g.setFont (lf.getFont());
        g.setColour (lf.textColour);

        const auto height = getHeight();
        auto y = juce::jmin (height, margin);
        auto left = height - y;

        for (auto& line : lines)
        {
            const auto h = juce::jmin (lineHeight, left);
            g.drawText (line, juce::Rectangle<int> (margin, y, juce::jmax (0, getWidth() - 2 * margin), h),
                        juce::Justification::centredLeft, true);
            y += h;
            left -= h;
        }
    }
}
