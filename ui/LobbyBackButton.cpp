#include "ui/LobbyBackButton.h"

#include "ui/BaseLookAndFeel.h"
#include "app/BinResManager.h"

namespace cmn
{
    namespace
    {
        constexpr int backArrowIcon = 52;
        constexpr juce::uint8 defaultIconAlpha = 0xcc;
    }

    LobbyBackButton::LobbyBackButton (juce::Colour colour)
        : juce::DrawableButton (juce::String(), juce::DrawableButton::ImageFitted), iconColour (colour)
    {
        setOpaque (false);
        updateIcon();
    }

    LobbyBackButton::~LobbyBackButton() = default;

    juce::Colour LobbyBackButton::getEffectiveIconColour() const
    {
        return iconColour.getAlpha() != 0 ? iconColour : getAppLookAndFeel().textColour.withAlpha (defaultIconAlpha);
    }

    void LobbyBackButton::updateIcon()
    {
        icon.reset();

        if (const auto svg = BinResManager::loadXml (backArrowIcon))
            icon = BinResManager::loadSvgDrawable (svg.get(), getEffectiveIconColour());
    }

    void LobbyBackButton::lookAndFeelChanged()
    {
        juce::DrawableButton::lookAndFeelChanged();
        updateIcon();
        repaint();
    }

    void LobbyBackButton::paintButton (juce::Graphics&  g, bool highlighted, bool down)
    {
        if (icon == nullptr)
            return;

        const int w = getWidth(), h = getHeight();
        const juce::Rectangle<float> area ((float) (w / 8), (float) (h / 8),
                                           (float) juce::jmax (0, w - 2 * (w / 8)), (float) juce::jmax (0, h - 2 * (h / 8)));
        const float opacity = highlighted ? (down ? 0.2f : 0.5f) : 1.0f;
        icon->drawWithin (g, area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, opacity);
    }
}
