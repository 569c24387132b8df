#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The lyrics of a score track: the text as entered, the bar where it starts, and the text
        split into the words and syllables that the views lay under the beats. */
    class Lyric
    {
    public:
        Lyric();
        virtual ~Lyric() = default;

        /** Sets the 1-based number of the bar where the lyrics start. */
        virtual void setFromBar (int newFromBar);

        /** Stores the text and rebuilds the word list. */
        virtual void setText (const juce::String& newText);

        //==============================================================================
        int getFromBar() const noexcept                         { return fromBar; }
        const juce::String& getText() const noexcept            { return text; }

        /** The words and syllables: every separator ends one, so two separators in a row give
            an empty word between them. */
        const juce::StringArray& getWords() const noexcept      { return words; }

        /** From bar 1 and an empty text (the word list is left as it is). */
        void clear();

        /** Clears the target, then gives it this from-bar and text through its setters. */
        void copyTo (Lyric& target) const;

        /** Reads "from_bar" (1 when missing) and "text" through the setters. */
        void readXml (const juce::XmlElement& element);

        /** Writes "from_bar" and "text". */
        void writeXml (juce::XmlElement& element) const;

    private:
        int fromBar = 1;
        juce::String text;
        juce::StringArray words;
        juce::String separators;
        juce::String replacements;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lyric)
    };
}
