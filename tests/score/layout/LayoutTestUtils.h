#pragma once

#include "SongInvariants.h"

#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/layout/TrackManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pvl::test
{
    /** Note values by name, for readable tables. */
    inline Duration whole()                 { return Duration (Duration::whole); }
    inline Duration half()                  { return Duration (Duration::half); }
    inline Duration quarter()               { return Duration (Duration::quarter); }
    inline Duration eighth()                { return Duration (Duration::eighth); }
    inline Duration sixteenth()             { return Duration (Duration::sixteenth); }
    inline Duration dotted (int value)      { return Duration (value, true); }
    inline Duration triplet (int value)     { return Duration (value, false, false, DivisionType (3, 2)); }

    /** A fret on a string. */
    using FretString = std::pair<int, int>;

    /** A song, its manager and helpers to fill measures; the song starts without measures or tracks. */
    struct EditFixture
    {
        EditFixture()
            : factory (std::make_shared<SongFactory>()),
              manager (std::make_shared<SongManager> (factory)),
              song (factory->createSong())
        {
        }

        MeasureManager& measures()              { return manager->getMeasureManager(); }
        TrackManager& tracks()                  { return manager->getTrackManager(); }

        /** Appends a score track of the instrument (the default guitar for -1) with its default strings. */
        std::shared_ptr<ScoreTrack> addTrack (int instrument = -1)
        {
            auto track = manager->createScoreTrack (song.get(), instrument);
            manager->insertTrack (song.get(), track, -1);
            return track;
        }

        /** Appends measures in the time signature. */
        void addMeasures (int count, int numerator = 4, int denominator = 4)
        {
            for (int i = 0; i < count; ++i)
            {
                auto header = manager->appendMeasure (song.get());
                header->getTimeSignature().setNumerator (numerator);
                header->getTimeSignature().getDenominator().setValue (denominator);
            }
        }

        ScoreTrack& track (int index = 0)
        {
            return *dynamic_cast<ScoreTrack*> (song->getScoreTracks()[(size_t) index].get());
        }

        /** The measure with the number (from 1) of a track. */
        Measure* measure (int number, int trackIndex = 0)
        {
            return track (trackIndex).getMeasure (number - 1).get();
        }

        /** Adds a filled beat at the offset from the measure's start: a rest without notes. */
        std::shared_ptr<Beat> addBeat (Measure* m, juce::int64 offset, const Duration& duration,
                                       const std::vector<FretString>& notes = {}, bool tied = false)
        {
            auto beat = factory->createBeat();
            beat->setStart (m->getHeader()->getStart() + offset);
            beat->setDuration (duration);
            beat->getVoice()->setEmpty (false);

            for (auto [fret, string] : notes)
            {
                auto note = factory->createNote();
                note->setFret (fret);
                note->setString (string);
                note->setTied (tied);
                beat->getVoice()->addNote (note);
            }

            return m->addBeat (beat);
        }

        /** Fills a measure with beats of the given lengths, each a note on string 1 at fret i. */
        void fillWithNotes (Measure* m, const std::vector<Duration>& durations)
        {
            juce::int64 offset = 0;
            int fret = 0;

            for (auto& d : durations)
            {
                addBeat (m, offset, d, { { fret++, 1 } });
                offset += d.getTicks();
            }
        }

        /** The filled beats of a measure in start order, as "offset:ticks" followed by "r" for a
            rest or the notes as [fret/string,...], a tied note marked with "~". */
        static std::string describe (const Measure* m)
        {
            std::vector<const Beat*> beats;

            for (auto& beat : m->getBeats())
                if (! beat->getVoice()->isEmpty())
                    beats.push_back (beat.get());

            std::stable_sort (beats.begin(), beats.end(), [] (auto* a, auto* b) { return a->getStart() < b->getStart(); });

            std::string text;

            for (auto* beat : beats)
            {
                if (! text.empty())
                    text += " ";

                text += std::to_string (beat->getStart() - m->getHeader()->getStart()) + ":"
                      + std::to_string (beat->getDuration().getTicks());

                auto* voice = beat->getVoice();

                if (voice->getNumNotes() == 0)
                {
                    text += "r";
                    continue;
                }

                text += "[";

                for (size_t i = 0; i < voice->getNotes().size(); ++i)
                {
                    auto& note = *voice->getNotes()[i];
                    text += (i > 0 ? "," : "") + std::string (note.isTied() ? "~" : "")
                          + std::to_string (note.getFret()) + "/" + std::to_string (note.getString());
                }

                text += "]";
            }

            return text;
        }

        /** Fails the test with the violations when the song breaks a structural rule. */
        void expectSound (bool requireCoverage = false) const
        {
            const auto violations = checkSongInvariants (*song, requireCoverage);
            EXPECT_TRUE (violations.empty()) << describeViolations (violations);
        }

        std::shared_ptr<SongFactory> factory;
        std::shared_ptr<SongManager> manager;
        std::shared_ptr<Song> song;
    };
}
