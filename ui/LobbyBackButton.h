#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The back arrow of a settings view, an embedded SVG icon; a transparent colour follows the
        look-and-feel's text colour. */
    class LobbyBackButton : public juce::DrawableButton
    {
    public:
        explicit LobbyBackButton (juce::Colour iconColour);
        ~LobbyBackButton() override;

        /** Reloads the icon in its colour. */
        void updateIcon();

        const juce::Drawable* getIcon() const noexcept      { return icon.get(); }
        juce::Colour getEffectiveIconColour() const;

        void lookAndFeelChanged() override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Colour iconColour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyBackButton)
    };
}
