#include "AnalysedAudio.h"
#include "LayoutTestUtils.h"

#include "score/model/Marker.h"
#include "score/model/Tempo.h"

#include <functional>

using namespace pvl;
using namespace pvl::test;

namespace
{
    std::string describeHeader (const MeasureHeader& h)
    {
        std::string text = "m" + std::to_string (h.getNumber()) + " " + std::to_string (h.getNumerator()) + "/"
                         + std::to_string (h.getDenominatorValue()) + " @" + std::to_string (h.getStart())
                         + " " + std::to_string (h.getTempoValue()) + "bpm";

        if (h.hasMarker())
            text += " marker " + h.getMarker()->getText().toStdString() + "#" + std::to_string (h.getMarker()->getMeasure());

        return text;
    }

    struct WorkedExample
    {
        const char* name;
        std::function<std::string (EditFixture&)> run;
        std::string expected;
    };

    const WorkedExample workedExamples[] =
    {
        { "a quarter made a half in 4/4 becomes a half and a half rest",
          [] (EditFixture& f)
          {
              f.addTrack();
              f.addMeasures (1);
              auto* m = f.measure (1);
              auto note = f.addBeat (m, 0, quarter(), { { 0, 1 } });

              for (int i = 1; i < 4; ++i)
                  f.addBeat (m, i * 960, quarter());

              const bool done = f.measures().setBeatDuration (m, note, half(), 0, true);
              return std::string (done ? "" : "refused ") + EditFixture::describe (m);
          },
          "0:1920[0/1] 1920:1920r" },

        { "rest filling of 1400 ticks gives 960, 240, 120 and 60",
          [] (EditFixture& f)
          {
              f.addTrack();
              f.addMeasures (1);
              auto* m = f.measure (1);
              f.measures().fillRests (m, m->getHeader()->getStart(), 1400, 0);
              return EditFixture::describe (m);
          },
          "0:960r 960:240r 1200:120r 1320:60r" },

        { "a half note on the last quarter becomes a quarter tied into an appended measure",
          [] (EditFixture& f)
          {
              f.addTrack();
              f.addMeasures (1);
              auto* m = f.measure (1);
              f.fillWithNotes (m, { quarter(), quarter(), quarter() });
              f.addBeat (m, 2880, half(), { { 5, 2 } });
              f.measures().relocateBeats (m, true);
              return std::to_string (f.song->countMeasureHeaders()) + " measures | "
                   + EditFixture::describe (f.measure (1)) + " | " + EditFixture::describe (f.measure (2));
          },
          "2 measures | 0:960[0/1] 960:960[1/1] 1920:960[2/1] 2880:960[5/2] | 0:960[~5/2]" },

        { "inserting a measure before a marked 3/4 measure shifts it with its marker and beats",
          [] (EditFixture& f)
          {
              f.addTrack();
              f.addMeasures (2, 3, 4);
              f.manager->setMarker (f.song.get(), 1, "A", "Intro", 0xff102030);
              f.fillWithNotes (f.measure (1), { quarter(), quarter(), quarter() });
              f.manager->insertMeasure (f.song.get(), 1);
              return describeHeader (*f.song->getMeasureHeader (0)) + " | " + describeHeader (*f.song->getMeasureHeader (1))
                   + " | " + EditFixture::describe (f.measure (1)) + " | " + EditFixture::describe (f.measure (2))
                   + " | first beat @" + std::to_string (f.measure (2)->getBeats().front()->getStart());
          },
          "m1 3/4 @960 120bpm | m2 3/4 @3840 120bpm marker Intro#2 |  | 0:960[0/1] 960:960[1/1] 1920:960[2/1] | first beat @3840" },

        { "backing-audio fitting with a first beat at 1.3 s and 2 s bars gives one lead-in measure",
          [] (EditFixture& f)
          {
              f.addTrack();
              f.addMeasures (1);
              auto audio = std::make_shared<AnalysedAudio> (8.0, 1.3, 2.0, 3);
              const bool fitted = f.manager->fitToAudio (f.song.get(), 0, audio, 1);
              std::string tempos;

              for (auto& h : f.song->getMeasureHeaders())
                  tempos += " " + std::to_string (h->getTempoValue());

              return std::string (fitted ? "" : "refused ") + std::to_string (f.song->countMeasureHeaders())
                   + " measures | offset " + juce::String (audio->getTimeOffset(), 2).toStdString() + " | tempos" + tempos;
          },
          "4 measures | offset 0.70 | tempos 120 120 120 120" },

        { "a note at fret 28 transposed up moves to the next string",
          [] (EditFixture& f)
          {
              f.addTrack();
              f.addMeasures (1);
              auto* m = f.measure (1);
              f.addBeat (m, 0, whole(), { { 28, 3 } });
              f.measures().transposeMeasure (m, 2, true, false);
              return EditFixture::describe (m);
          },
          "0:3840[26/2]" },
    };
}

TEST (WorkedExamples, EachGivesItsResultAndLeavesTheSongSound)
{
    for (auto& example : workedExamples)
    {
        SCOPED_TRACE (example.name);
        EditFixture fixture;
        EXPECT_EQ (example.run (fixture), example.expected);
        fixture.expectSound();
    }
}
