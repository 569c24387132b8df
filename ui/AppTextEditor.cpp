#include "ui/AppTextEditor.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    AppTextEditor::AppTextEditor (const juce::String& componentName, juce::juce_wchar passwordCharacter)
        : juce::TextEditor (componentName, passwordCharacter)
    {
        applyAppFont();
        setEscapeAndReturnKeysConsumed (false);
    }

    void AppTextEditor::applyAppFont()
    {
        const auto font = [this]
        {
            if (auto* label = dynamic_cast<juce::Label*> (getParentComponent()))
                return label->getFont();

            return getAppLookAndFeel().font;
        }();

        setFont (font);
        applyFontToAllText (font);
        repaint();
    }

    void AppTextEditor::lookAndFeelChanged()
    {
        juce::TextEditor::lookAndFeelChanged();
        applyAppFont();
    }
}
