#pragma once

#include "dsp/gui/MultiBandEQEditor.h"

namespace cmn
{
    /** The value bubble of the equaliser editor: shown below a column while its point is dragged
        or after a wheel step, and deleted by the editor one second after the last of them. The
        editor owns it; only one exists at a time.
    */
    class MultiBandEQEditor::PopupDisplayComponent : public juce::BubbleComponent,
                                                     public juce::Timer
    {
    public:
        explicit PopupDisplayComponent (EQFilterControl& owner);
        ~PopupDisplayComponent() override;

        /** Stores the text, places the bubble below its column and repaints. */
        void setText (const juce::String& newText);
        const juce::String& getText() const noexcept            { return text; }
        EQFilterControl& getOwner() const noexcept              { return owner; }

        void getContentSize (int& width, int& height) override;
        void paintContent (juce::Graphics&, int width, int height) override;
        void timerCallback() override;

    private:
        EQFilterControl& owner;
        juce::Font font;
        juce::String text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
    };
}
