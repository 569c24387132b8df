#include "ui/LobbyBrowseButton.h"

#include "ui/BaseLookAndFeel.h"
#include "app/BinResManager.h"

namespace cmn
{
    namespace
    {
        constexpr int browseIcon = 71;
        constexpr int browseButtonWidth = 160, browseButtonHeight = 48;
    }

    LobbyBrowseButton::LobbyBrowseButton (bool flag1, const juce::String& text, bool flag2)
        : juce::DrawableButton (juce::String(), juce::DrawableButton::ImageFitted),
          ownerFlag1 (flag1), ownerFlag2 (flag2),
          buttonText (text.isNotEmpty() ? text : juce::String ("Browse"))
    {
        setOpaque (false);

        if (const auto svg = BinResManager::loadXml (browseIcon))
            icon = BinResManager::loadSvgDrawable (svg.get(), getAppLookAndFeel().textColour);

        setSize (browseButtonWidth, browseButtonHeight);
    }

    LobbyBrowseButton::~LobbyBrowseButton() = default;

    juce::Rectangle<int> LobbyBrowseButton::getIconArea (int w, int h)
    {
        const int s = juce::jmin (w, h);
        return { 4, 4, juce::jmax (0, s - 8), juce::jmax (0, h - 8) };
    }

    juce::Rectangle<int> LobbyBrowseButton::getTextArea (int w, int h, bool withIcon)
    {
        if (! withIcon)
            return { 0, 0, w, h };

        const int s = juce::jmin (w, h);
        const int gap = juce::jmin (w - s, h / 3);
        return { s + gap, 0, w - s - gap, h };
    }

    void LobbyBrowseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        auto& lf = getAppLookAndFeel();
        lf.drawButtonBackground (g, *this, juce::Colours::transparentBlack, highlighted, down);

        const int w = getWidth(), h = getHeight();

        if (icon != nullptr)
            icon->drawWithin (g, getIconArea (w, h).toFloat(),
                              juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

        g.setFont (lf.font);
        g.setColour (lf.textColour);
        g.drawText (buttonText, getTextArea (w, h, icon != nullptr), juce::Justification::centredLeft, true);
    }
}
