#pragma once

#include "score/model/Duration.h"
#include "score/model/Stroke.h"
#include <array>
#include <memory>

namespace pvl
{
    class SongFactory;
    class Measure;
    class Chord;
    class ScoreText;
    class Voice;
    class NoteEffect;
    struct BeatReadState;

    /** One rhythmic position inside a measure: start tick, duration, optional chord diagram and
        text, strum and pick-stroke marks, and the voice that holds its notes. */
    class Beat
    {
    public:
        /** Summary bits of the notes' effects (see mergeNoteEffectFlags). */
        enum EffectFlag : juce::uint16
        {
            accentFlag       = 0x0002,
            heavyAccentFlag  = 0x0004,
            harmonicFlag     = 0x0008,
            tappingFlag      = 0x0010,
            slappingFlag     = 0x0020,
            poppingFlag      = 0x0040,
            palmMuteFlag     = 0x0080,
            letRingFlag      = 0x0100,
            vibratoFlag      = 0x0200,
            trillFlag        = 0x0400,
            fadeInFlag       = 0x0800,
            fadeOutFlag      = 0x1000,
            bendFlag         = 0x2000,
            tremoloBarFlag   = 0x4000
        };

        /** Pick-stroke marks. */
        enum PickStroke : juce::int8
        {
            noPickStroke = 0,
            pickStrokeUp = 1,
            pickStrokeDown = 2
        };

        /** The number of voices a beat has. */
        static constexpr int numVoices = 1;

        /** A beat at tick 960 holding the given voice (never null) and a default stroke. */
        explicit Beat (std::shared_ptr<Voice> voice);
        virtual ~Beat();

        /** Releases the chord, clearing its reference to this beat. */
        virtual void removeChord();

        //==============================================================================
        juce::int64 getStart() const noexcept                       { return start; }
        void setStart (juce::int64 newStart) noexcept               { start = newStart; }
        const Duration& getDuration() const noexcept                { return duration; }
        Duration& getDuration() noexcept                            { return duration; }
        void setDuration (const Duration& d) noexcept               { duration = d; }

        /** The measure that holds the beat, or null. */
        Measure* getMeasure() const noexcept                        { return measure; }
        void setMeasure (Measure* newMeasure) noexcept              { measure = newMeasure; }

        const std::shared_ptr<Chord>& getChord() const noexcept     { return chord; }

        /** Takes the chord; it then refers back to this beat. */
        void setChord (std::shared_ptr<Chord> newChord);

        const std::shared_ptr<ScoreText>& getText() const noexcept  { return text; }

        /** Takes the text; it then refers back to this beat. */
        void setText (std::shared_ptr<ScoreText> newText);

        /** Clears the text's reference to this beat and releases it. */
        void removeText();

        /** The voice (never null after construction). */
        Voice* getVoice() const noexcept                            { return voices[0].get(); }

        /** The voice of the given slot, or null. */
        Voice* getVoice (int voiceIndex) const noexcept;

        /** Replaces the voice by a fresh one from the factory. */
        void createVoice (SongFactory& factory);

        /** The shared voice of the given slot, or empty. */
        std::shared_ptr<Voice> getSharedVoice (int voiceIndex = 0) const;

        /** Puts the voice into the slot of its index (ignored out of range); it then refers
            back to this beat, and a replaced voice no longer does. */
        void setVoice (std::shared_ptr<Voice> newVoice);

        /** True when no voice is both filled and holding a note. */
        bool isRestBeat() const noexcept;

        Stroke& getStroke() noexcept                                { return stroke; }
        const Stroke& getStroke() const noexcept                    { return stroke; }
        int getPickStroke() const noexcept                          { return pickStroke; }
        void setPickStroke (int newPickStroke) noexcept;

        /** The shared pointer under which the measure holds this beat (empty when it holds none). */
        std::shared_ptr<Beat> getShared() const;

        //==============================================================================
        bool hasAccent() const noexcept;
        bool hasHeavyAccent() const noexcept;

        /** Sets the accent on every note of the voice (only voice 0 exists). */
        void setAccent (int voiceIndex, bool shouldBeOn);

        /** Sets the heavy accent on every note of the voice (only voice 0 exists). */
        void setHeavyAccent (int voiceIndex, bool shouldBeOn);

        juce::uint16 getEffectFlags() const noexcept                { return effectFlags; }
        void clearEffectFlags() noexcept                            { effectFlags = 0; harmonicLabel = {}; }
        const juce::String& getHarmonicLabel() const noexcept       { return harmonicLabel; }

        /** ORs one note's effects into the summary flags and the harmonic label. */
        void mergeNoteEffectFlags (const NoteEffect* effect);

        /** ORs one note's effects into the given summary flags and harmonic label, the way
            mergeNoteEffectFlags does for a beat's own; for readers that keep a summary of their own. */
        static void mergeEffectFlags (juce::uint16& flags, juce::String& harmonicLabel, const NoteEffect* effect);

        //==============================================================================
        /** Reads a "Beat" element, placing the beat at the running position of the state. */
        void readXml (SongFactory& factory, const juce::XmlElement& element, BeatReadState& state);

        /** Fills a "Beat" element (only the notes when notesOnly is set). */
        void writeXml (juce::XmlElement& element, bool notesOnly) const;

        /** A new beat from the factory with this beat's values and clones of its voice, chord
            and text; the measure reference and effect summary are not copied. */
        std::shared_ptr<Beat> clone (SongFactory& factory) const;

    private:
        // What a walk over the notes reads of every beat comes first, close together.
        juce::int64 start = Duration::ticksPerQuarter;
        Duration duration;
        Measure* measure = nullptr;
        Stroke stroke;
        std::array<std::shared_ptr<Voice>, numVoices> voices;
        std::shared_ptr<Chord> chord;
        std::shared_ptr<ScoreText> text;
        juce::int8 pickStroke = noPickStroke;
        juce::uint16 effectFlags = 0;
        juce::String harmonicLabel;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Beat)
    };
}
