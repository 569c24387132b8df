#pragma once

#include "score/model/Velocities.h"
#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;
    class Beat;
    class Note;
    class Duration;

    /** The notes sounding at one beat, with their common velocity and a direction value.

        The notes are kept sorted by string number, lowest first. A voice counts as empty until
        a note is added or its beat is read from a file.
    */
    class Voice
    {
    public:
        /** An empty voice with the given slot index. */
        explicit Voice (int index = 0);
        virtual ~Voice();

        //==============================================================================
        /** The beat that holds the voice, or null. */
        Beat* getBeat() const noexcept                              { return beat; }
        void setBeat (Beat* newBeat) noexcept                       { beat = newBeat; }

        const std::vector<std::shared_ptr<Note>>& getNotes() const noexcept { return notes; }
        int getNumNotes() const noexcept                            { return (int) notes.size(); }
        int getIndex() const noexcept                               { return index; }
        int getDirection() const noexcept                           { return direction; }
        void setDirection (int newDirection) noexcept               { direction = newDirection; }

        /** The MIDI velocity 0..127 of all notes. */
        int getVelocity() const noexcept                            { return velocity; }
        void setVelocity (int newVelocity) noexcept                 { velocity = newVelocity; }

        /** A value that playback keeps here; not saved and not copied. */
        juce::int16 getRunTimeValue() const noexcept                { return runTimeValue; }
        void setRunTimeValue (juce::int16 newValue) noexcept        { runTimeValue = newValue; }

        bool isEmpty() const noexcept                               { return empty; }
        void setEmpty (bool shouldBeEmpty) noexcept                 { empty = shouldBeEmpty; }

        /** Adds a note (it then refers back to this voice), marks the voice filled and keeps
            the notes sorted by string. */
        void addNote (std::shared_ptr<Note> note);

        /** Removes the note; answers whether it was there. */
        bool removeNote (const Note* note);

        /** Sorts the notes by string number, lowest first; equal strings keep their order. */
        void sortNotes();

        /** The duration of the voice's beat (a quarter without a beat). */
        const Duration& getDuration() const noexcept;

        //==============================================================================
        bool hasAccent() const noexcept;
        bool hasHeavyAccent() const noexcept;

        /** Sets the accent on every note (clearing ghost and heavy accent when on). */
        void setAccent (bool shouldBeOn);

        /** Sets the heavy accent on every note (clearing ghost and accent when on). */
        void setHeavyAccent (bool shouldBeOn);

        /** True when the voice lies in a measure of a drum-kit track. */
        bool isPercussion() const;

        //==============================================================================
        /** Reads the "Note" children of a "Beat" element. */
        void readNotes (SongFactory& factory, const juce::XmlElement& beatElement);

        /** Writes one "Note" child per note. */
        void writeNotes (juce::XmlElement& beatElement) const;

        /** A new voice from the factory for the given beat, with clones of the notes. */
        std::shared_ptr<Voice> clone (SongFactory& factory, Beat* newBeat) const;

    private:
        Beat* beat = nullptr;
        std::vector<std::shared_ptr<Note>> notes;
        int index = 0;
        int direction = 0;
        int velocity = Velocities::defaultVelocity;
        juce::int16 runTimeValue = -1;
        bool empty = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Voice)
    };
}
