#include "editor/TransportIndicator.h"

#include "score/doc/DocumentHost.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    namespace
    {
        juce::Colour pressedColour (juce::Colour c)
        {
            const auto scale = [] (juce::uint8 channel) { return (juce::uint8) (channel * 40 / 43); };
            return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
        }

        juce::String formatTime (int seconds)
        {
            seconds = juce::jmax (0, seconds);
            return juce::String::formatted ("%.2d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
        }
    }

    TransportIndicator::TransportIndicator() : cmn::PopupMenuButton ("TransportIndicator", {})
    {
        setButtonText ({});
    }

    TransportIndicator::~TransportIndicator() = default;

    void TransportIndicator::setText (const juce::String& newText)
    {
        text = newText.substring (0, maxTextLength);
        repaint();
    }

    void TransportIndicator::setPositionText (int measure, int beat, int hundredths)
    {
        setText (juce::String::formatted ("%d.%d.%02d", measure, beat, hundredths));
    }

    void TransportIndicator::setTimeText (int seconds)
    {
        setText (formatTime (seconds));
    }

    void TransportIndicator::setTimeSignature (int newNumerator, int newDenominator, int newTempo)
    {
        if (newNumerator == numerator && newDenominator == denominator && newTempo == tempo)
            return;

        numerator = newNumerator;
        denominator = newDenominator;
        tempo = newTempo;
        repaint();
    }

    void TransportIndicator::setRate (int percent)
    {
        if (percent == rate)
            return;

        rate = percent;
        repaint();
    }

    juce::String TransportIndicator::getTempoText() const
    {
        if (tempo < 1)
            return {};

        auto line = juce::String (tempo);

        if (rate >= 1 && rate != 100)
            line << " - " << rate << "%";

        return line;
    }

    void TransportIndicator::clicked()
    {
        juce::MessageManager::callAsync ([safe = juce::WeakReference<TransportIndicator> (this)]
        {
            auto* indicator = safe.get();

            if (indicator == nullptr)
                return;

            indicator->setState (juce::Button::buttonNormal);
            DocumentHost::getInstance().invokeCommandAsync (gotoMeasureCommandId);
        });
    }

    void TransportIndicator::resized()
    {
        digitArea = juce::Rectangle<float> (6.0f, 2.0f, (float) getWidth() - 12.0f, (float) getHeight() - 4.0f);
        digitWidth = juce::jmax (0.0f, digitArea.getHeight() / 2.0f);
        digitGap = juce::jmax (0.0f, digitArea.getHeight() / 4.0f);
        digitsFitting = digitWidth + digitGap > 0.0f && digitArea.getWidth() > 0.0f
                            ? (int) (digitArea.getWidth() / (digitWidth + digitGap))
                            : 0;
    }

    void TransportIndicator::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        auto top = juce::Colour (backgroundTop), bottom = juce::Colour (backgroundBottom);

        if (stateColours && down)
        {
            top = pressedColour (top);
            bottom = pressedColour (bottom);
        }
        else if (stateColours && highlighted)
        {
            top = top.brighter();
            bottom = bottom.brighter();
        }

        const auto bounds = getLocalBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, bounds.getHeight(), false));
        g.fillRect (bounds);

        const auto ink = juce::Colour (textColour);

        // The characters are drawn right-aligned, from the last one backwards, each in at most
        // one digit's width, until less than a digit's width is left.
        if (digitWidth > 0.0f)
        {
            float right = digitArea.getRight(), room = digitArea.getWidth();

            for (int i = text.length(); --i >= 0;)
            {
                if (room < digitWidth)
                    break;

                const auto width = juce::jmin (digitWidth, room);
                const juce::Rectangle<float> cell (right - width, digitArea.getY(), width, digitArea.getHeight());
                const auto c = text[i];

                if (c == ':')
                {
                    const auto dot = juce::jmax (1.0f, cell.getWidth() / 5.0f);
                    g.setColour (ink);
                    g.fillRect (juce::Rectangle<float> (dot, dot).withCentre ({ cell.getCentreX(), cell.getY() + cell.getHeight() / 3.0f }));
                    g.fillRect (juce::Rectangle<float> (dot, dot).withCentre ({ cell.getCentreX(), cell.getY() + 2.0f * cell.getHeight() / 3.0f }));
                }
                else
                {
                    digits.fitToArea (cell, false);
                    digits.drawChar (g, ink, c, cell, 1.0f);
                }

                right -= width + digitGap;
                room -= width + digitGap;
            }
        }

        auto& lf = cmn::getAppLookAndFeel();
        const int w = getWidth();
        const int h = juce::jmin (getHeight(), juce::jmax (1, lf.lineHeight));
        g.setFont (lf.font);
        g.setColour (ink);

        if (numerator >= 1 && denominator >= 1)
            g.drawText (juce::String (numerator) + "/" + juce::String (denominator),
                        juce::Rectangle<int> (2, 0, w - 4, h), juce::Justification::centredLeft, false);

        if (tempo >= 1)
            g.drawText (getTempoText(), juce::Rectangle<int> (2, h, w - 4, getHeight() - h),
                        juce::Justification::centredLeft, false);
    }
}
