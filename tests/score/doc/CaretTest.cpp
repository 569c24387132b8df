#include "TransportTestSupport.h"

#include "score/doc/Caret.h"
#include "score/layout/LayoutBase.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    using namespace transport_test;

    TEST (Caret, PitchListSpansTheTuningAndSelectsTheClefsDefault)
    {
        struct Case
        {
            const char* name;
            std::vector<int> tuning;
            int clef;
            int wantCount, wantFirst, wantLast, wantPitch, wantIndex;
        };

        const Case cases[] = {
            { "guitar, treble clef", { 64, 59, 55, 50, 45, 40 }, 1, 49, 88, 40, 55, 33 },
            { "guitar, bass clef", { 64, 59, 55, 50, 45, 40 }, 2, 49, 88, 40, 41, 47 },
            { "guitar, another clef", { 64, 59, 55, 50, 45, 40 }, 3, 49, 88, 40, 48, 40 },
            { "a range without the default takes the middle", { 90, 85, 80 }, 1, 35, 114, 80, 97, 17 },
            { "a tuning wider than the list ends at 127 entries", { 126, 0 }, 1, 127, 150, 24, 55, 95 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MidiTestSong s (1);
            auto& track = s.addTrack ("T", c.tuning);
            track.getMeasure (0)->setClef (c.clef);
            s.addBeat (track, 0, 0, Duration (4));
            TransportDocument doc (s.song);
            auto& caret = *doc.document.getCaret();
            caret.setPositionLocked (1, 960, 1);
            caret.setPitchMode (true);

            EXPECT_TRUE (caret.isPitchModeActive());
            ASSERT_EQ (caret.getPitchCount(), c.wantCount);
            EXPECT_EQ (caret.getPitch (0), c.wantFirst);
            EXPECT_EQ (caret.getPitch (c.wantCount - 1), c.wantLast);
            EXPECT_EQ (caret.getSelectedPitch(), c.wantPitch);
            EXPECT_EQ (caret.getPitchIndex(), c.wantIndex);

            caret.setPitchMode (false);
            EXPECT_EQ (caret.getPitchCount(), 0);
            EXPECT_EQ (caret.getPitchIndex(), -1);
        }
    }

    TEST (Caret, PlacesMovesAndFallsBackAsTheUserExpects)
    {
        struct Case
        {
            const char* name;
            std::function<void (TransportDocument&, MidiTestSong&, Caret&)> run;
        };

        // Five 4/4 bars with a quarter on string 1 on every beat (fret = bar number), bars 2 and 3
        // repeated; a second track of four strings.
        const Case cases[] = {
            { "strings wrap up and down; pitch entry wraps the list", [] (TransportDocument&, MidiTestSong&, Caret& caret)
              {
                  caret.setPositionLocked (1, 960, 1);
                  caret.moveUp();
                  EXPECT_EQ (caret.getStringNumber(), 6);
                  caret.moveDown();
                  EXPECT_EQ (caret.getStringNumber(), 1);
                  caret.moveDown();
                  EXPECT_EQ (caret.getStringNumber(), 2);
                  caret.setPitchMode (true);
                  caret.setPitchIndex (0);
                  caret.moveUp();
                  EXPECT_EQ (caret.getPitchIndex(), caret.getPitchCount() - 1);
                  caret.moveDown();
                  EXPECT_EQ (caret.getPitchIndex(), 0);
              } },
            { "strings outside the tuning become 1", [] (TransportDocument&, MidiTestSong&, Caret& caret)
              {
                  for (int string : { 0, 7, -3 })
                  {
                      caret.setPositionLocked (1, 960, 3);
                      caret.setPositionLocked (1, 960, string);
                      EXPECT_EQ (caret.getStringNumber(), 1) << string;
                  }

                  caret.setPositionLocked (2, 960, 6);
                  EXPECT_EQ (caret.getTrack()->getNumber(), 2);
                  EXPECT_EQ (caret.getStringNumber(), 1) << "the second track has four strings";
              } },
            { "a tick after the track's end goes to its first bar; an unknown track to the first", [] (TransportDocument&, MidiTestSong&, Caret& caret)
              {
                  caret.setPositionLocked (9, barStart (40), 2);
                  EXPECT_EQ (caret.getTrack()->getNumber(), 1);
                  EXPECT_EQ (caret.getMeasure()->getHeader()->getNumber(), 1);
                  EXPECT_EQ (caret.getTick(), 960);
                  EXPECT_EQ (caret.getStringNumber(), 2);
              } },
            { "a tick inside a beat places on that beat with its note", [] (TransportDocument&, MidiTestSong&, Caret& caret)
              {
                  caret.setPositionLocked (1, barStart (3) + 2 * 960 + 100, 1);
                  EXPECT_EQ (caret.getTick(), barStart (3) + 2 * 960);
                  ASSERT_NE (caret.getNote(), nullptr);
                  EXPECT_EQ (caret.getNote()->getFret(), 3);
                  EXPECT_FALSE (caret.isRestBeat());
                  EXPECT_TRUE (caret.isChanged());
                  caret.moveDown();
                  EXPECT_EQ (caret.getNote(), nullptr) << "no note on string 2";
              } },
            { "beat-wise moves cross bars and stop at the track's ends", [] (TransportDocument&, MidiTestSong&, Caret& caret)
              {
                  caret.setPositionLocked (1, barStart (1) + 3 * 960, 1);
                  EXPECT_TRUE (caret.moveRight());
                  EXPECT_EQ (caret.getTick(), barStart (2));
                  caret.moveLeft();
                  caret.moveLeft();
                  EXPECT_EQ (caret.getTick(), barStart (1) + 2 * 960);
                  caret.setPositionLocked (1, 960, 1);
                  caret.moveLeft();
                  EXPECT_EQ (caret.getTick(), 960);
                  caret.setPositionLocked (1, barStart (5) + 3 * 960, 1);
                  EXPECT_FALSE (caret.moveRight());
                  EXPECT_EQ (caret.getTick(), barStart (5) + 3 * 960);
              } },
            { "a placement in another bar moves the idle play position to its first playing", [] (TransportDocument& doc, MidiTestSong&, Caret& caret)
              {
                  caret.setPositionLocked (1, barStart (4) + 960, 1);
                  EXPECT_EQ (doc.player().getPosition(), barStart (6)) << "bar 4 plays sixth";
              } },
            { "during playback a placement lands on the beat being played", [] (TransportDocument& doc, MidiTestSong&, Caret& caret)
              {
                  doc.transport().playPause();
                  ASSERT_TRUE (doc.runUntil ([&] { return doc.player().getPosition() > barStart (4) + 100; }, 5.0));
                  doc.transport().pause();
                  doc.player().beginRestart();     // keeps the player busy at a known position
                  doc.player().seek (barStart (4) + 1500);
                  caret.setPositionLocked (2, barStart (1), 3);
                  doc.player().endRestart();
                  EXPECT_EQ (caret.getTrack()->getNumber(), 2);
                  EXPECT_EQ (caret.getStringNumber(), 3);
                  EXPECT_EQ (caret.getMeasure()->getHeader()->getNumber(), 2) << "the fourth playing is bar 2";
              } },
            { "pitch entry picks the string of the sounding note, else the first free one", [] (TransportDocument&, MidiTestSong& s, Caret& caret)
              {
                  auto& track = dynamic_cast<ScoreTrack&> (*s.song->getScoreTracks().front());
                  auto& chord = s.addBeat (track, 4, 0, Duration (4));
                  (void) chord;
                  auto& beat = *track.getMeasure (4)->getBeats().front();
                  s.addNote (beat, 2, 0);      // 59
                  s.addNote (beat, 4, 2);      // 52
                  caret.setPositionLocked (1, barStart (5), 1);
                  caret.setPitchMode (true);

                  auto select = [&] (int pitch)
                  {
                      for (int i = 0; i < caret.getPitchCount(); ++i)
                          if (caret.getPitch (i) == pitch)
                              caret.setPitchIndex (i);
                  };

                  select (52);
                  EXPECT_TRUE (caret.isPitchFound());
                  EXPECT_EQ (caret.getStringNumber(), 4);
                  select (70);
                  EXPECT_FALSE (caret.isPitchFound());
                  EXPECT_EQ (caret.getStringNumber(), 3) << "strings 1, 2 and 4 hold notes";
              } },
            { "a track shown collapsed in the multi-track layout is walked measure by measure", [] (TransportDocument& doc, MidiTestSong& s, Caret& caret)
              {
                  auto& track = *s.song->getScoreTracks().front();
                  doc.document.setViewStyleFlags (LayoutBase::multitrackFlag);
                  track.setCollapsed (true);
                  caret.setPositionLocked (1, barStart (1) + 960, 1);
                  ASSERT_TRUE (caret.isOnCollapsedTrack());

                  EXPECT_TRUE (caret.moveRight());
                  EXPECT_EQ (caret.getTick(), barStart (2)) << "the next bar's first beat, not the next beat";
                  caret.moveLeft();
                  EXPECT_EQ (caret.getTick(), barStart (1) + 3 * 960) << "the previous bar's last beat";
                  caret.moveLeft();
                  EXPECT_EQ (caret.getTick(), barStart (1) + 3 * 960) << "nothing before the first bar";

                  caret.setPositionLocked (1, barStart (5) + 960, 1);
                  EXPECT_TRUE (caret.moveRight()) << "the last bar answers true and stays";
                  EXPECT_EQ (caret.getTick(), barStart (5) + 960);

                  // Expanded, or in a one-track layout, the moves go beat by beat again.
                  track.setCollapsed (false);
                  EXPECT_FALSE (caret.isOnCollapsedTrack());
                  EXPECT_TRUE (caret.moveRight());
                  EXPECT_EQ (caret.getTick(), barStart (5) + 2 * 960);
                  track.setCollapsed (true);
                  doc.document.setViewStyleFlags (0);
                  caret.moveLeft();
                  EXPECT_EQ (caret.getTick(), barStart (5) + 960);
              } },
            { "toggling a note hands the caret beat's voice and the selected pitch over in pitch entry only", [] (TransportDocument&, MidiTestSong&, Caret& caret)
              {
                  std::vector<std::pair<const Voice*, int>> handed;
                  caret.setNoteInputHandler ([&] (Voice& v, int pitch) { handed.emplace_back (&v, pitch); });
                  caret.setPositionLocked (1, barStart (2) + 960, 1);

                  caret.toggleNoteAtPitch();
                  EXPECT_TRUE (handed.empty()) << "string entry";

                  caret.setPitchMode (true);
                  caret.moveUp();
                  caret.toggleNoteAtPitch();
                  ASSERT_EQ (handed.size(), 1u);
                  EXPECT_EQ (handed[0].first, caret.getBeat()->getVoice (0));
                  EXPECT_EQ (handed[0].second, caret.getSelectedPitch());
                  EXPECT_EQ (handed[0].second, 56) << "one above the treble default";

                  caret.setPitchMode (false);
                  caret.toggleNoteAtPitch();
                  EXPECT_EQ (handed.size(), 1u);
              } },
            { "moves to a measure check its track", [] (TransportDocument&, MidiTestSong& s, Caret& caret)
              {
                  auto& second = dynamic_cast<ScoreTrack&> (*s.song->getScoreTracks()[1]);
                  caret.setPositionLocked (1, 960, 5);
                  EXPECT_TRUE (caret.moveToMeasure (second.getMeasure (2)));
                  EXPECT_EQ (caret.getTrack()->getNumber(), 2);
                  EXPECT_EQ (caret.getMeasure(), second.getMeasure (2));
                  EXPECT_EQ (caret.getStringNumber(), 4) << "string 5 is clamped to its four strings";
                  EXPECT_FALSE (caret.moveToMeasure (nullptr));
                  auto loose = s.factory.createMeasure (s.song->getMeasureHeaders()[0]);
                  EXPECT_FALSE (caret.moveToMeasure (loose));
                  EXPECT_EQ (caret.getMeasure(), second.getMeasure (2));
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MidiTestSong s (5);
            makeSong (s);
            auto& bass = s.addTrack ("Bass", { 43, 38, 33, 28 });

            for (int b = 0; b < 5; ++b)
                s.addNote (s.addBeat (bass, b, 0, Duration (1)), 1, 0);

            TransportDocument doc (s.song);
            c.run (doc, s, *doc.document.getCaret());
        }
    }
}
