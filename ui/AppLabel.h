#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The application's label: a juce::Label in the UI font of the desktop's default
        look-and-feel that leaves mouse clicks to the components under it. Its in-place editor is
        an AppTextEditor that keeps Return and Escape to itself.
    */
    class AppLabel : public juce::Label
    {
    public:
        /** A label with the component name and the text given. */
        AppLabel (const juce::String& componentName, const juce::String& labelText);

    protected:
        juce::TextEditor* createEditorComponent() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLabel)
    };
}
