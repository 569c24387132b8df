#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class Beat;
    class SongFactory;

    /** A text annotation of a beat. */
    class ScoreText
    {
    public:
        /** A text holding the given string. */
        explicit ScoreText (const juce::String& text = {});
        virtual ~ScoreText() = default;

        const juce::String& getText() const noexcept        { return text; }
        void setText (const juce::String& newText)          { text = newText; }

        /** The beat that holds the text, or null. */
        Beat* getBeat() const noexcept                      { return beat; }
        void setBeat (Beat* newBeat) noexcept               { beat = newBeat; }

        /** Gives the target this string. */
        void copyTo (ScoreText& target) const               { target.text = text; }

        /** A new text from the factory with this string. */
        std::shared_ptr<ScoreText> clone (SongFactory& factory) const;

        /** Reads the string from "value" (empty when missing). */
        void readXml (const juce::XmlElement& element)      { text = element.getStringAttribute ("value"); }

        /** Writes the string as "value". */
        void writeXml (juce::XmlElement& element) const     { element.setAttribute ("value", text); }

    private:
        juce::String text;
        Beat* beat = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreText)
    };
}
