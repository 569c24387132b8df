#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class Beat;
    class SongFactory;

    /** The chord diagram of a beat: a name, one fret per string, the first fret shown and the
        chord's root note. */
    class Chord
    {
    public:
        /** The most strings a diagram may have; larger counts are limited to it. */
        static constexpr int maxStrings = 32;

        /** A fret value meaning the string is not played. */
        static constexpr int notPlayed = -1;

        /** A diagram for the given number of strings, every string not played. */
        explicit Chord (int numStrings);
        virtual ~Chord() = default;

        /** Sets the fret of the string with the given index from 0; out-of-range indexes are ignored. */
        virtual void setFret (int stringIndex, int fret);

        /** Sets the fret shown at the top of the diagram. */
        virtual void setFirstFret (int newFirstFret);

        /** Sets the root note (-1 for none). */
        virtual void setTonic (int newTonic);

        //==============================================================================
        /** The fret of the string with the given index from 0 (notPlayed out of range). */
        int getFret (int stringIndex) const noexcept;
        int getNumStrings() const noexcept                  { return (int) frets.size(); }
        int getFirstFret() const noexcept                   { return firstFret; }
        int getTonic() const noexcept                       { return tonic; }
        const juce::String& getName() const noexcept        { return name; }
        void setName (const juce::String& newName)          { name = newName; }

        /** The beat that holds the diagram, or null. */
        Beat* getBeat() const noexcept                      { return beat; }
        void setBeat (Beat* newBeat) noexcept               { beat = newBeat; }

        /** Empties the frets and refills them with the given count of not-played strings. */
        void setStringCount (int numStrings);

        /** Gives the target this name, first fret, tonic and frets; strings the target lacks are skipped. */
        void copyTo (Chord& target) const;

        /** A new diagram from the factory with this string count and these values. */
        std::shared_ptr<Chord> clone (SongFactory& factory) const;

        /** Reads a "Chord" element; strings without an attribute read as open (0). */
        void readXml (const juce::XmlElement& element);

        /** Writes "name", "num_strings", "first_fret", "tonic" (when set) and "str1"... */
        void writeXml (juce::XmlElement& element) const;

    private:
        int firstFret = 0;
        int tonic = -1;
        std::vector<int> frets;
        juce::String name;
        Beat* beat = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chord)
    };
}
