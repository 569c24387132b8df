#include "app/services/StandInSplashMessage.h"

namespace cmn
{
    namespace
    {
        constexpr float referenceFontHeight = 18.0f;
        constexpr float marginXAtReference = 20.0f, marginYAtReference = 14.0f;

        // Clicks made while the message is not on screen must never count as dismissing it.
        constexpr int unreachableClickOffset = 0xfffff;
    }

    StandInSplashMessage::StandInSplashMessage()
    {
        setInterceptsMouseClicks (false, false);
    }

    StandInSplashMessage::~StandInSplashMessage()
    {
        stopTimer();
    }

    void StandInSplashMessage::showMessage (const juce::AttributedString& text, int durationMs, juce::Component* centreOn)
    {
        auto height = juce::LookAndFeel::getDefaultLookAndFeel().getAlertWindowMessageFont().getHeight();

        for (int i = 0; i < text.getNumAttributes(); ++i)
            height = juce::jmax (height, text.getAttribute (i).font.getHeight());

        textMarginX = height * marginXAtReference / referenceFontHeight;
        textMarginY = height * marginYAtReference / referenceFontHeight;

        layout.createLayoutWithBalancedLineLengths (text, maxTextWidth);
        contentBounds = { border, border, (int) (layout.getWidth() + textMarginX), (int) (layout.getHeight() + textMarginY) };
        setSize (contentBounds.getWidth() + 2 * border, contentBounds.getHeight() + 2 * border);

        if (centreOn != nullptr)
        {
            const auto area = centreOn->getScreenBounds();
            setTopLeftPosition (area.getX() + (area.getWidth() - getWidth()) / 2,
                                area.getY() + (area.getHeight() - getHeight()) / 2);
        }

        setAlpha (1.0f);
        setVisible (true);

        expiryTime = durationMs >= 1 ? juce::Time::getMillisecondCounter() + (juce::uint32) durationMs : 0;
        clickCount = juce::Desktop::getInstance().getMouseButtonClickCounter();

        if (! isShowing())
            clickCount += unreachableClickOffset;

        startTimer (pollIntervalMs);
        repaint();
    }

    void StandInSplashMessage::dismiss()
    {
        stopTimer();
        setVisible (false);
    }

    void StandInSplashMessage::timerCallback()
    {
        if (juce::Desktop::getInstance().getMouseButtonClickCounter() > clickCount
            || (expiryTime != 0 && juce::Time::getMillisecondCounter() > expiryTime))
            dismiss();
    }

    void StandInSplashMessage::paint (juce::Graphics& g)
    {
        auto& lf = getLookAndFeel();
        const auto bubble = contentBounds.toFloat();
        const auto corner = bubble.getHeight() / 6.0f;

        g.setColour (lf.findColour (juce::ResizableWindow::backgroundColourId));
        g.fillRoundedRectangle (bubble, corner);
        g.setColour (lf.findColour (juce::BubbleComponent::outlineColourId));
        g.drawRoundedRectangle (bubble, corner, 1.5f);

        layout.draw (g, { bubble.getX() + textMarginX / 2.0f, bubble.getY() + textMarginY / 2.0f,
                          bubble.getWidth() - textMarginX, bubble.getHeight() - textMarginY });
    }
}
