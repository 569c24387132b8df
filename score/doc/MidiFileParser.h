#pragma once

#include "score/layout/SongManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace pvl
{
    class InstrString;
    class Measure;
    class Song;

    /** Turns a Standard MIDI file (as read by juce::MidiFile) into a song: one score track per
        file track that holds notes, measure headers with the file's tempo and time signature
        changes, notes snapped to a 64th-note grid and placed into beats, and an instrument and
        tuning chosen for every track.

        Everything taken from the file is checked: short or malformed meta events are skipped,
        and a file whose ticks or tracks would grow the song beyond the song manager's measure
        cap or maxNoteTracks keeps what fits (the rest is dropped and logged).
    */
    class MidiFileParser
    {
    public:
        /** The most score tracks a file gives; further tracks with notes are dropped. */
        static constexpr int maxNoteTracks = 127;

        struct TempTrack
        {
            int id = 0;
            juce::String name;
            int bank = -1, program = -1;
            int volume = 127, pan = 64, reverb = 0, tremolo = 0, chorus = 0, phaser = 0;
        };

        struct TrackTuningHelper
        {
            int trackId = 0;
            int highest = -1, lowest = -1;

            /** Open-string pitches, string 1 first, for a track playing from lowest to highest. */
            std::vector<int> computeTuning() const;
        };

        explicit MidiFileParser (std::shared_ptr<SongManager> manager);
        virtual ~MidiFileParser();

        /** The song, or empty when the file cannot be used (SMPTE timing, no tracks). */
        std::shared_ptr<Song> parse (const juce::MidiFile& file);

        /** A tick snapped to the 60-tick grid, halves to even. */
        static juce::int64 snapToStep (juce::int64 tick) noexcept;

    private:
        bool readTracks (Song& song, const juce::MidiFile& file);
        void handleEvent (Song& song, int id, const juce::MidiMessage& message);
        void noteOn (int id, juce::int64 tick, const juce::MidiMessage& message);
        void noteOff (juce::int64 tick, int id, int channel, int key);
        void controller (int id, const juce::MidiMessage& message);
        void timeSignature (Song& song, juce::int64 tick, const juce::MidiMessage& message);
        void tempo (Song& song, juce::int64 tick, const juce::MidiMessage& message);
        void trackName (int id, const juce::MidiMessage& message);
        void buildTracks (Song& song);
        void finishMeasure (Measure* measure);
        TempTrack& getTempTrack (int id);
        TrackTuningHelper& getTuningHelper (int id);

        std::shared_ptr<SongManager> songManager;
        int resolution = 960;
        std::map<int, SongManager::TempNoteList> openNotes, finishedNotes;
        std::vector<std::shared_ptr<TrackTuningHelper>> tunings;
        std::vector<std::shared_ptr<TempTrack>> tempTracks;
        bool overflowLogged = false;
        std::shared_ptr<std::vector<SongManager::TempNote>> notePool;

        // The lists and tuning of the track being read, looked up once a track instead of once
        // an event (the map's entries and the helpers never move).
        SongManager::TempNoteList* trackOpen = nullptr;
        SongManager::TempNoteList* trackFinished = nullptr;
        TrackTuningHelper* trackTuning = nullptr;
        std::vector<const Measure*> finishedMeasures;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFileParser)
    };
}
