#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;
    class NoteEffect;
    class Voice;
    class Measure;
    class ScoreTrack;

    /** One sounding string of a beat's voice: fret (or, on a drum-kit track, the percussion
        note), string, tie flag and effects. */
    class Note
    {
    public:
        /** A note on string 1, fret 0, holding the given (never null) effect. */
        explicit Note (std::shared_ptr<NoteEffect> effect);
        virtual ~Note();

        /** A new note from the factory with this fret, string, tie and a clone of the effect;
            the caller attaches it to a voice. */
        virtual std::shared_ptr<Note> clone (SongFactory& factory) const;

        //==============================================================================
        int getFret() const noexcept                            { return fret; }
        void setFret (int newFret) noexcept                     { fret = newFret; }
        int getString() const noexcept                          { return string; }
        void setString (int newString) noexcept                 { string = newString; }
        bool isTied() const noexcept                            { return tied; }
        void setTied (bool shouldBeTied) noexcept               { tied = shouldBeTied; }
        NoteEffect& getEffect() const noexcept                  { return *effect; }

        /** The effect, or null. A note from the factory shares one allocation with its effect,
            which lives exactly as long as the note: hold on to the note, not to the effect. */
        NoteEffect* getEffectPtr() const noexcept               { return effect.get(); }

        /** The voice that holds the note, or null. */
        Voice* getVoice() const noexcept                        { return voice; }
        void setVoice (Voice* newVoice) noexcept                { voice = newVoice; }

        //==============================================================================
        /** The MIDI value: fret plus the open note of the note's string in the track's tuning;
            the fret alone when the note is not in a track or the string has no tuning. */
        int getValue() const;

        /** The value used to place the note in notation: on a drum-kit track the drum-kit
            piece of the value, otherwise getValue. */
        int getRealValue() const;

        /** The tablature label: "X" for a dead note, the percussion label on a drum-kit track,
            else the fret; wrapped in brackets for ghost and tied notes. */
        juce::String getFretText() const;

        /** The measure of the note's beat, or null. */
        Measure* getMeasure() const noexcept;

        /** The score track the note lies in, or null. */
        ScoreTrack* getTrack() const noexcept;

        /** True when the note's track plays the drum kit. */
        bool isPercussion() const;

        bool isAccent() const noexcept;
        bool isHeavyAccent() const noexcept;

        /** Sets the accent flag; on clears ghost and heavy accent. */
        void setAccent (bool shouldBeOn);

        /** Sets the heavy-accent flag; on clears ghost and accent. */
        void setHeavyAccent (bool shouldBeOn);

        //==============================================================================
        /** Reads a "Note" element and its "Effects" child. */
        void readXml (SongFactory& factory, const juce::XmlElement& element);

        /** Fills a "Note" element; the "Effects" child only when the effect holds anything. */
        void writeXml (juce::XmlElement& element) const;

    private:
        int fret = 0;
        int string = 1;
        bool tied = false;
        std::shared_ptr<NoteEffect> effect;
        Voice* voice = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Note)
    };
}
