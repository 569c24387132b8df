#include "ui/SplashMessageComponent.h"

#include "ui/BaseLookAndFeel.h"
#include "app/AppBase.h"

namespace cmn
{
    namespace
    {
        constexpr float referenceFontHeight = 18.0f;
        constexpr float marginXAtReference = 20.0f, marginYAtReference = 14.0f;

        // Clicks made while the message is not on screen must never count as dismissing it.
        constexpr int unreachableClickOffset = 0xfffff;

        juce::Component* findMainWindow()
        {
            auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
            return app != nullptr ? app->getMainWindow() : nullptr;
        }
    }

    SplashMessageComponent::SplashMessageComponent()
    {
        setInterceptsMouseClicks (false, false);
        shadow.setShadowProperties (juce::DropShadow (getAppLookAndFeel().shadowColour, border, {}));
        setComponentEffect (&shadow);
        repaint();
    }

    SplashMessageComponent::~SplashMessageComponent()
    {
        stopTimer();
        setComponentEffect (nullptr);
    }

    void SplashMessageComponent::showMessage (const juce::AttributedString& text, int durationMs, bool)
    {
        auto height = getAppLookAndFeel().font.getHeight();

        for (int i = 0; i < text.getNumAttributes(); ++i)
            height = juce::jmax (height, text.getAttribute (i).font.getHeight());

        textMarginX = height * marginXAtReference / referenceFontHeight;
        textMarginY = height * marginYAtReference / referenceFontHeight;

        layout.createLayoutWithBalancedLineLengths (text, maxTextWidth);
        contentBounds = { border, border, (int) (layout.getWidth() + textMarginX), (int) (layout.getHeight() + textMarginY) };
        setSize (contentBounds.getWidth() + 2 * border, contentBounds.getHeight() + 2 * border);

        if (auto* window = findMainWindow())
        {
            const auto area = window->getBounds();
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

    void SplashMessageComponent::dismiss (bool fade)
    {
        stopTimer();

        if (fade && isShowing() && fadeOutMs > 0)
            juce::Desktop::getInstance().getAnimator().animateComponent (this, getBounds(), 0.0f, fadeOutMs, true, 1.0, 1.0);

        setVisible (false);
    }

    void SplashMessageComponent::timerCallback()
    {
        if (juce::Desktop::getInstance().getMouseButtonClickCounter() > clickCount)
        {
            stopTimer();
            setVisible (false);
        }
        else if (expiryTime != 0 && juce::Time::getMillisecondCounter() > expiryTime)
        {
            dismiss (true);
        }
    }

    void SplashMessageComponent::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        const auto bubble = contentBounds.toFloat();
        const auto corner = bubble.getHeight() / 6.0f;

        juce::Path shape;
        shape.addRoundedRectangle (bubble.getX(), bubble.getY(), bubble.getWidth(), bubble.getHeight(), corner, corner);
        g.setColour (lf.windowBackgroundColour);
        g.fillPath (shape);
        g.setColour (lf.outlineColour);
        g.strokePath (shape, juce::PathStrokeType (1.5f));

        g.reduceClipRegion (contentBounds);
        g.setOrigin (contentBounds.getTopLeft());
        layout.draw (g, { textMarginX / 2.0f, textMarginY / 2.0f,
                          bubble.getWidth() - textMarginX, bubble.getHeight() - textMarginY });
    }
}
