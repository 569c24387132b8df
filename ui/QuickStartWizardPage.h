#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace cmn
{
    /** A page of a quick-start window: a background colour, an optional image scaled into the page
        and an optional text wrapped into up to three centred lines at the top. Message thread only. */
    class QuickStartWizardPage : public juce::Component
    {
    public:
        /** A page for text: the text area is three lines high. */
        QuickStartWizardPage();

        /** A page showing the image, with a text area of 52 pixels. */
        explicit QuickStartWizardPage (const juce::Image& image);

        ~QuickStartWizardPage() override;

        int textHeight;
        juce::Rectangle<int> textArea;
        juce::String pageText;
        juce::Colour backgroundColour { 0xffe8e8e8 };
        std::optional<juce::Image> pageImage;

        /** Draws the whole image into the rectangle, proportions kept and centred; nothing for a null
            image or an empty rectangle. */
        static void drawImageCentred (juce::Graphics&, const juce::Image&, juce::Rectangle<int> area);

        /** The lines the text is drawn in, for the width given, in the font given. */
        static juce::StringArray wrapText (const juce::String& text, const juce::Font&, int width);

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickStartWizardPage)
    };
}
