#pragma once

#include "score/model/BeatReadState.h"
#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;
    class MeasureHeader;
    class Track;
    class Beat;

    /** One score track's content for one bar: the bar's header, the clef, the key signature
        and the beats. */
    class Measure
    {
    public:
        /** Clef codes. */
        enum Clef
        {
            noClef = 0,
            trebleClef = 1,
            bassClef = 2,
            tenorClef = 3,
            altoClef = 4,
            drumClef = 5
        };

        /** Key-signature code bit marking a minor key. */
        static constexpr int minorKeyFlag = 0x10;

        /** A measure of the given header (never null), treble clef, C major, no beats. */
        explicit Measure (std::shared_ptr<MeasureHeader> header);
        virtual ~Measure();

        /** Lets an implementation with a cached picture of the bar drop it before the measure is
            removed or emptied; the plain model has nothing to drop. */
        virtual void dropLayoutCache() {}

        //==============================================================================
        const std::shared_ptr<MeasureHeader>& getHeader() const noexcept { return header; }

        /** Moves the measure to another (never null) header, as when bars are pasted. */
        void setHeader (std::shared_ptr<MeasureHeader> newHeader);

        /** The track that holds the measure, or null. */
        Track* getTrack() const noexcept                                { return track; }
        void setTrack (Track* newTrack) noexcept                        { track = newTrack; }

        int getClef() const noexcept                                    { return clef; }
        void setClef (int newClef) noexcept                             { clef = newClef; }
        int getKeySignature() const noexcept                            { return keySignature; }
        void setKeySignature (int newKey) noexcept                      { keySignature = newKey; }

        /** True while the beats are known to be in start order. */
        bool areBeatsSorted() const noexcept                            { return beatsSorted; }
        void setBeatsSorted (bool sorted) noexcept                      { beatsSorted = sorted; }

        const std::vector<std::shared_ptr<Beat>>& getBeats() const noexcept { return beats; }
        int getNumBeats() const noexcept                                { return (int) beats.size(); }

        /** Appends the beat, which then refers back to this measure; answers the stored pointer. */
        const std::shared_ptr<Beat>& addBeat (std::shared_ptr<Beat> beat);

        /** Empties the beat list. */
        void clearBeats();

        /** Takes the beat out of the list and clears its reference to this measure; answers the
            beat, or empty when the list does not hold it. */
        std::shared_ptr<Beat> removeBeat (const Beat* beat);

        /** Orders the beats by start tick (equal starts keep their order) unless they are known
            to be in order, and marks them sorted. */
        void sortBeats();

        /** A reading state that starts at the bar's start tick. */
        BeatReadState makeBeatReadState() const;

        //==============================================================================
        /** True when the owning track has the given number. */
        bool isOfTrack (int trackNumber) const;

        /** The owning track's lock (false without a track). */
        bool isTrackLocked() const;

        /** True when the owning track plays the drum kit. */
        bool isPercussion() const;

        /** "Treble (G2)", "Bass (F4)", "Tenor (C4)", "Alto (C3)"; "No Clef" for any other code. */
        static juce::String getClefName (int clefCode);

        /** The key's major (or, with the minor flag, relative minor) name and its accidentals,
            e.g. "Bm (##)"; empty for codes beyond 7 flats. */
        static juce::String getKeySignatureName (int keyCode);

        //==============================================================================
        /** Reads a "Bar" element of a track; clef and key are inherited from the previous measure. */
        void readXml (SongFactory& factory, const juce::XmlElement& element, const Measure* previous);

        /** Fills a "Bar" element; position is the measure's 1-based place in the track. */
        void writeXml (juce::XmlElement& element, const Measure* previous, int position) const;

        /** Replaces the target's beats by clones of these and gives it clef and key. */
        void copyTo (SongFactory& factory, Measure& target) const;

        /** A new measure for the given header filled by copyTo. */
        std::shared_ptr<Measure> clone (SongFactory& factory, std::shared_ptr<MeasureHeader> newHeader) const;

    private:
        std::shared_ptr<MeasureHeader> header;
        Track* track = nullptr;
        int clef = trebleClef;
        int keySignature = 0;
        bool beatsSorted = false;
        std::vector<std::shared_ptr<Beat>> beats;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Measure)
    };
}
