#include "ui/AppLabel.h"

#include "ui/AppTextEditor.h"
#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    AppLabel::AppLabel (const juce::String& componentName, const juce::String& labelText)
        : juce::Label (componentName, labelText)
    {
        setFont (getAppLookAndFeel().font);
        setInterceptsMouseClicks (false, false);
    }

    juce::TextEditor* AppLabel::createEditorComponent()
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();

        auto* editor = new AppTextEditor (getName(), 0);

        // Unlike a free-standing editor, the label's editor ends the editing with Return and Escape.
        editor->setWantsKeyboardFocus (true);
        editor->setEscapeAndReturnKeysConsumed (true);
        editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
        return editor;
    }
}
