#pragma once

#include "formats/guitarpro/GPXDocument.h"

#include <unordered_map>

namespace pvl
{
    class SongManager;
    class SongFactory;
    class Song;
    class ScoreTrack;
    class Measure;
    class Beat;
    class Voice;
    class Duration;
    class ChannelInfo;
    class EffectHarmonic;
    class EffectBend;
    class EffectTremoloBar;

    /** Builds a song from a Guitar Pro 6 document: song texts, tracks with their channels,
        tunings and colours, measure headers with time signatures, tempos, repeats and triplet
        feel, and one measure per header and track filled with the beats and notes of its bar.

        Ids resolve to the first record that carries them, through tables made once, so the
        build takes time in proportion to the document. One instance serves one read.
    */
    class GPXDocumentParser
    {
    public:
        GPXDocumentParser (SongManager& songManager, GPXDocument& document);
        virtual ~GPXDocumentParser();

        /** The whole song; empty when the document cannot make one. */
        std::shared_ptr<Song> buildSong();

        void buildSongInfo (Song& song);
        bool buildTracks (Song& song);
        void buildMeasures (Song& song);
        void readBar (const GPXBar& bar, Measure& measure);

        static int tripletFeel (const juce::String& text);
        static void durationFromRhythm (const GPXRhythm& rhythm, Duration& duration);
        static void alignFirstMeasure (Measure& measure);

        /** The velocity of the beat's dynamic mark. */
        static int velocityOf (const GPXBeat& beat);

        void readNote (const GPXNote& note, Measure& measure, Voice& voice, int velocity, const GPXBeat& beat);

        std::shared_ptr<EffectHarmonic> makeHarmonic (const GPXNote& note);
        std::shared_ptr<EffectBend> makeBend (const GPXNote& note);
        std::shared_ptr<EffectTremoloBar> makeTremoloBar (const GPXBeat& beat);

        /** The General MIDI percussion note of a drum element and its variation; -1 for none. */
        static int drumPitch (int element, int variation) noexcept;

        /** The channels made while building the tracks, in id order. */
        const std::vector<std::shared_ptr<ChannelInfo>>& getChannels() const noexcept { return channels; }

        static constexpr int maxStrings = 12;
        static constexpr int lowestTempo = 1;
        static constexpr int highestTempo = 999;

    private:
        template <typename Record>
        static std::unordered_map<int, const Record*> indexById (const std::vector<std::shared_ptr<Record>>& list);

        template <typename Record>
        static const Record* find (const std::unordered_map<int, const Record*>& index, int id);

        const GPXBar* barAt (int masterBar, size_t trackPosition) const;

        SongManager& manager;
        SongFactory& factory;
        GPXDocument& document;

        std::unordered_map<int, const GPXBar*> barsById;
        std::unordered_map<int, const GPXVoice*> voicesById;
        std::unordered_map<int, const GPXBeat*> beatsById;
        std::unordered_map<int, const GPXNote*> notesById;
        std::unordered_map<int, const GPXRhythm*> rhythmsById;

        std::vector<std::shared_ptr<ChannelInfo>> channels;
    };
}
