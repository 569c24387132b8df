#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The application's text editor: the UI font (or its label's font when it edits a label), and
        Return and Escape travel on to the components around it.
    */
    class AppTextEditor : public juce::TextEditor
    {
    public:
        /** An editor with the component name given; passwordCharacter 0 shows the text. */
        AppTextEditor (const juce::String& componentName, juce::juce_wchar passwordCharacter);

        /** Takes the font of the parent label, or the look-and-feel's UI font, for all of the text. */
        void applyAppFont();

        void lookAndFeelChanged() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppTextEditor)
    };
}
