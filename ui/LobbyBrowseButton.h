#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The browse button of a settings sheet: an icon followed by a text ("Browse" by default). The
        two flags are read by the owner when the button is clicked. */
    class LobbyBrowseButton : public juce::DrawableButton
    {
    public:
        LobbyBrowseButton (bool ownerFlag1, const juce::String& text, bool ownerFlag2);
        ~LobbyBrowseButton() override;

        bool ownerFlag1, ownerFlag2;

        const juce::String& getText() const noexcept        { return buttonText; }
        const juce::Drawable* getIcon() const noexcept      { return icon.get(); }

        /** Where the icon and the text go in a button of the given size. */
        static juce::Rectangle<int> getIconArea (int width, int height);
        static juce::Rectangle<int> getTextArea (int width, int height, bool withIcon);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        juce::String buttonText;
        std::unique_ptr<juce::Drawable> icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyBrowseButton)
    };
}
