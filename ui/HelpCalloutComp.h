#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The content of help call-outs: plain lines of text, sized to fit them. */
    class HelpCalloutComp : public juce::Component
    {
    public:
        explicit HelpCalloutComp (const juce::String& text);

        int getMargin() const noexcept                      { return margin; }
        int getLineHeight() const noexcept                  { return lineHeight; }
        const juce::StringArray& getLines() const noexcept  { return lines; }

        void paint (juce::Graphics&) override;

    private:
        int margin = 10;
        int lineHeight = 0;
        juce::StringArray lines;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpCalloutComp)
    };
}
