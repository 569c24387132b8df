#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;

    /** The marker of a bar: a short letter label, a text and a colour. */
    class Marker
    {
    public:
        /** The colour of a new marker: opaque black. */
        static constexpr juce::uint32 defaultColour = 0xff000000;

        Marker() = default;
        virtual ~Marker() = default;

        int getMeasure() const noexcept                         { return measure; }
        void setMeasure (int newMeasure) noexcept               { measure = newMeasure; }
        const juce::String& getLetter() const noexcept          { return letter; }
        void setLetter (const juce::String& newLetter)          { letter = newLetter; }
        const juce::String& getText() const noexcept            { return text; }
        void setText (const juce::String& newText)              { text = newText; }

        /** The colour as 32-bit ARGB. */
        juce::uint32 getColour() const noexcept                 { return colour; }
        void setColour (juce::uint32 newColour) noexcept        { colour = newColour; }

        /** Measure 0, empty letter and text, opaque black. */
        void reset();

        /** Resets the target, then gives it measure, letter, text and colour. */
        void copyTo (Marker& target) const;

        /** A new marker from the factory holding the same values. */
        std::shared_ptr<Marker> clone (SongFactory& factory) const;

        /** Reads "letter", "text" and the colour ("color", opaque black when missing). */
        void readXml (const juce::XmlElement& element);

        /** Writes "letter", "text", and "color" when the colour is not opaque black. */
        void writeXml (juce::XmlElement& element) const;

    private:
        int measure = 0;
        juce::String letter;
        juce::String text;
        juce::uint32 colour = defaultColour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Marker)
    };
}
