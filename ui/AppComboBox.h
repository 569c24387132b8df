#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The application's combo box: a juce::ComboBox that shows a mouse-over look and draws its
        body through the desktop's default look-and-feel.
    */
    class AppComboBox : public juce::ComboBox
    {
    public:
        /** A combo box with an empty name. */
        AppComboBox();

        /** True while the mouse is over the box. */
        bool isMouseOverBox() const noexcept            { return mouseOver; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void showPopup() override;

    protected:
        /** Forgets the mouse-over look, as the popup takes the mouse away. */
        void clearMouseOver();

    private:
        bool mouseOver = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppComboBox)
    };
}
