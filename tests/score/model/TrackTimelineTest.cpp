#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/InstrString.h"
#include "score/model/KvnImage.h"
#include "score/model/KvnVec4.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/TrackTimeline.h"
#include "score/model/Voice.h"
#include "support/TestHelpers.h"
#include "ModelTestUtils.h"

#include <gtest/gtest.h>
#include <future>
#include <thread>

using namespace pvl;
using Timeline = TrackTimeline;

namespace
{
    /** A song of 4/4 bars at 120 (2 s a bar) with one six-string guitar track; notes are given
        per beat as string and fret. */
    struct TimelineSong
    {
        explicit TimelineSong (int numBars, const std::array<int, 6>& tuning = { 64, 59, 55, 50, 45, 40 })
            : song (test::makeSong (factory, numBars)), track (factory.createScoreTrack())
        {
            track->setNumber (1);
            track->setInstrument (26);

            for (int s = 0; s < 6; ++s)
            {
                auto string = factory.createInstrString();
                string->setNumber (s + 1);
                string->setTuning (tuning[(size_t) s]);
                track->addString (string);
            }

            song->insertTrack (track, -1);

            for (int i = 0; i < numBars; ++i)
                track->insertMeasure (-1, factory.createMeasure (song->getMeasureHeader (i)));
        }

        /** Appends a beat of the given note value to a bar (1-based) with notes (string, fret). */
        Beat& beat (int bar, int value, std::initializer_list<std::pair<int, int>> notes = {})
        {
            auto& measure = *track->getMeasure (bar - 1);
            auto b = factory.createBeat();
            auto start = measure.getHeader()->getStart();

            for (auto& other : measure.getBeats())
                start = std::max (start, other->getStart() + other->getDuration().getTicks());

            b->setStart (start);
            b->setDuration (Duration (value));

            for (auto [string, fret] : notes)
            {
                auto note = factory.createNote();
                note->setString (string);
                note->setFret (fret);
                b->getVoice()->addNote (note);
            }

            return *measure.addBeat (b);
        }

        Note& note (Beat& b, int index = 0)         { return *b.getVoice()->getNotes()[(size_t) index]; }

        std::unique_ptr<Timeline> build()
        {
            song->rebuildPlaybackMap();
            auto timeline = std::make_unique<Timeline> (song, track);
            timeline->update (nullptr);
            return timeline;
        }

        SongFactory factory;
        std::shared_ptr<Song> song;
        std::shared_ptr<ScoreTrack> track;
    };

    struct ProgressRecorder : Timeline::Listener
    {
        void timelineUpdateProgress (double progress) override  { values.push_back (progress); }
        std::vector<double> values;
    };

    /** A long track: enough notes that a build takes a while. */
    std::unique_ptr<TimelineSong> makeLongSong (int bars)
    {
        auto s = std::make_unique<TimelineSong> (bars);

        for (int bar = 1; bar <= bars; ++bar)
            for (int b = 0; b < 8; ++b)
                s->beat (bar, 8, { { 1, b }, { 2, b + 1 }, { 3, b }, { 4, 2 }, { 5, 3 }, { 6, b % 5 } });

        s->song->rebuildPlaybackMap();
        return s;
    }
}

TEST (TrackTimeline, BarsAndBeatsFollowThePlayedOrder)
{
    TimelineSong s (3);
    test::setRepeat (*s.song, 1, true);
    test::setRepeat (*s.song, 2, false, 1);

    for (int bar = 1; bar <= 3; ++bar)
        for (int b = 0; b < 4; ++b)
            s.beat (bar, 4, { { 1, bar } });

    auto timeline = s.build();

    ASSERT_EQ (timeline->getNumBars(), 5);
    const int numbers[] = { 1, 2, 1, 2, 3 };

    for (int i = 0; i < 5; ++i)
    {
        auto* bar = timeline->getBar (i);
        EXPECT_EQ (bar->getIndex(), i);
        EXPECT_EQ (bar->getNumber(), numbers[i]);
        EXPECT_EQ (timeline->getBarNumber (i), numbers[i]);
        EXPECT_DOUBLE_EQ (bar->getStartTime(), 2.0 * i);
        EXPECT_DOUBLE_EQ (bar->getEndTime(), 2.0 * i + 2.0);
        EXPECT_EQ (bar->getStartTick(), 960 + i * 3840);
        EXPECT_EQ (bar->getLengthTick(), 3840);
        EXPECT_EQ (bar->getTempo(), 120);
        ASSERT_EQ (bar->getNumBeats(), 4);
        EXPECT_DOUBLE_EQ (bar->getBeat (1)->getStart(), 0.5);
        EXPECT_DOUBLE_EQ (bar->getBeat (1)->getDuration(), 0.5);
        EXPECT_DOUBLE_EQ (bar->getBeat (3)->getAbsStart(), 2.0 * i + 1.5);
        EXPECT_EQ (bar->getPrevBar(), i > 0 ? timeline->getBar (i - 1) : nullptr);
        EXPECT_TRUE (bar->getFirstBeat()->isFirstInMeasure());
        EXPECT_TRUE (bar->getLastBeat()->isLastInMeasure());
    }

    EXPECT_EQ (timeline->getBar (5), nullptr);
    EXPECT_EQ (timeline->getBar (-1), nullptr);
    EXPECT_EQ (timeline->getBarNumber (9), 0);

    // One chain of beats over the whole track, in played order.
    int count = 0;
    const Timeline::BeatWrapper* last = nullptr;

    for (auto* beat = timeline->getBar (0)->getFirstBeat(); beat != nullptr; beat = beat->getNextBeat())
    {
        EXPECT_EQ (beat->getPrevBeat(), last);
        last = beat;
        ++count;
    }

    EXPECT_EQ (count, 20);
    EXPECT_EQ (last, timeline->getBar (4)->getLastBeat());
}

TEST (TrackTimeline, TiedNotesFormChains)
{
    TimelineSong s (2);
    s.beat (1, 2);
    auto& held = s.beat (1, 2, { { 1, 5 }, { 3, 2 } });
    auto& tied = s.beat (2, 4, { { 1, 5 }, { 3, 4 } });
    s.note (tied).setTied (true);
    s.note (tied, 1).setTied (true);          // tied, but no chain of its pitch is open
    auto& unison = s.beat (2, 4, { { 1, 0 }, { 2, 5 } });   // both E4 (64) in one beat
    s.beat (2, 4);
    auto& afterRest = s.beat (2, 4, { { 2, 5 } });
    s.note (afterRest).setTied (true);        // tied over a rest: the gap starts a new chain
    (void) held;
    (void) unison;

    auto timeline = s.build();
    auto* bar1 = timeline->getBar (0);
    auto* bar2 = timeline->getBar (1);

    ASSERT_EQ (bar1->getNumNotes(), 2);
    auto* chain = bar1->getBeat (1)->getNoteOnString (1);
    ASSERT_NE (chain, nullptr);
    EXPECT_EQ (chain->getNotes().size(), 2u);
    EXPECT_DOUBLE_EQ (chain->getStart(), 1.0);
    EXPECT_DOUBLE_EQ (chain->getDuration(), 1.5);
    EXPECT_EQ (chain->getMidiValue(), 69);
    EXPECT_DOUBLE_EQ (bar1->getMaxNoteTime(), 2.5);
    EXPECT_DOUBLE_EQ (bar1->getBeat (1)->getMaxEndedTime(), 2.5);
    EXPECT_TRUE (bar2->hasTiedFromPrevBar());
    EXPECT_FALSE (bar1->hasTiedFromPrevBar());

    // The tied note without an open chain starts its own.
    ASSERT_EQ (bar2->getBeat (0)->getNumNotes(), 1);
    EXPECT_FALSE (bar2->getBeat (0)->isRestBeat());
    EXPECT_EQ (bar2->getBeat (0)->getNote (0)->getStringNum(), 3);

    // Two notes of one pitch in one beat: the second closes the first.
    EXPECT_EQ (bar2->getBeat (1)->getNumNotes(), 2);
    EXPECT_EQ (bar2->getBeat (3)->getNumNotes(), 1);
    EXPECT_EQ (bar2->getNumNotes(), 4);

    for (int i = 1; i < bar2->getNumNotes(); ++i)
        EXPECT_LE (bar2->getNote (i - 1)->getStart(), bar2->getNote (i)->getStart());

    EXPECT_EQ (bar2->getNote (9), nullptr);
    EXPECT_EQ (chain->getBarPtr(), bar1);
    EXPECT_DOUBLE_EQ (bar2->getNote (0)->getAbsStart(), 2.0);
}

TEST (TrackTimeline, ChainsContinueOnlyWhenTheyTouch)
{
    TimelineSong s (1);
    auto& first = s.beat (1, 4, { { 1, 100 } });             // MIDI 164: slot 128
    auto& second = s.beat (1, 4, { { 1, 90 } });              // MIDI 154: slot 128 as well
    s.note (second).setTied (true);
    auto& low = s.beat (1, 4, { { 6, 0 } });
    auto& lower = s.beat (1, 4, { { 6, 0 } });
    s.note (lower).setTied (true);
    s.track->getStrings()[5]->setTuning (-20);                // open string 6 below MIDI 0
    (void) first;
    (void) low;

    auto timeline = s.build();
    auto* bar = timeline->getBar (0);

    ASSERT_EQ (bar->getNumNotes(), 2);
    EXPECT_EQ (bar->getNote (0)->getMidiValue(), 164);
    EXPECT_EQ (bar->getNote (0)->getNotes().size(), 2u);
    EXPECT_TRUE (bar->getBeat (1)->isRestBeat());
    EXPECT_EQ (bar->getNote (1)->getMidiValue(), -20);
    EXPECT_EQ (bar->getNote (1)->getNotes().size(), 2u);
}

TEST (TrackTimeline, FretWindowsAndChanges)
{
    TimelineSong s (1);
    s.beat (1, 8, { { 1, 5 }, { 2, 7 } });
    s.beat (1, 8, { { 1, 5 }, { 2, 7 } });        // same notes
    s.beat (1, 8, { { 1, 0 }, { 3, 0 } });        // open strings only
    s.beat (1, 8);                                // rest
    s.beat (1, 8, { { 2, 0 }, { 4, 9 } });        // open and fretted
    s.beat (1, 8, { { 5, 2 } });

    auto timeline = s.build();
    auto* bar = timeline->getBar (0);
    ASSERT_EQ (bar->getNumBeats(), 6);

    auto* fretted = bar->getBeat (0);
    EXPECT_EQ (fretted->getMinFret(), 5);
    EXPECT_EQ (fretted->getMaxFret(), 7);
    EXPECT_EQ (fretted->getFretMinString (5), 1);
    EXPECT_EQ (fretted->getFretMinString (7), 2);
    EXPECT_EQ (fretted->getFretMinString (6), 0);
    EXPECT_EQ (fretted->getFretMinString (40), 0);
    EXPECT_TRUE (fretted->isFretHasNotes (5));
    EXPECT_FALSE (fretted->isFretHasNotes (6));
    EXPECT_TRUE (fretted->isFretHasNotes (7));
    EXPECT_FALSE (fretted->isFretHasNotes (2));
    EXPECT_TRUE (fretted->hasFrettedNotes());
    EXPECT_FALSE (fretted->hasOpenStringNotes());
    EXPECT_TRUE (fretted->hasChangesRelativePrev());
    EXPECT_FALSE (bar->getBeat (1)->hasChangesRelativePrev());

    // Open strings keep the window carried from the last fretted beat (centre 6).
    auto* open = bar->getBeat (2);
    EXPECT_EQ (open->getMinFret(), 4);
    EXPECT_EQ (open->getMaxFret(), 8);
    EXPECT_TRUE (open->hasOpenStringNotes());
    EXPECT_FALSE (open->hasFrettedNotes());
    EXPECT_EQ (open->getFretMinString (6), 1);
    EXPECT_TRUE (open->hasChangesRelativePrev());

    auto* rest = bar->getBeat (3);
    EXPECT_EQ (rest->getMinFret(), 4);
    EXPECT_EQ (rest->getMaxFret(), 8);
    EXPECT_TRUE (rest->isRestBeat());

    // Fretted with open strings: centred on the fret and widened around the centre.
    auto* mixed = bar->getBeat (4);
    EXPECT_EQ (mixed->getMinFret(), 7);
    EXPECT_EQ (mixed->getMaxFret(), 11);
    EXPECT_EQ (mixed->getFretMinString (9), 2);       // the open string sits mid-window; string 4 is not below it
    EXPECT_TRUE (mixed->isFretHasNotes (9));

    // A single fret gives a window of that fret.
    EXPECT_EQ (bar->getBeat (5)->getMinFret(), 2);
    EXPECT_EQ (bar->getBeat (5)->getMaxFret(), 2);

    bar->getBeat (5)->setFretRange (300, -1);
    EXPECT_EQ (bar->getBeat (5)->getMinFret(), 44);
    EXPECT_EQ (bar->getBeat (5)->getMaxFret(), 255);
}

TEST (TrackTimeline, BarsWithoutBeatsBreakTheBeatChain)
{
    TimelineSong s (3);
    s.beat (2, 4, { { 1, 1 } });
    s.beat (2, 4, { { 1, 1 } });

    auto first = s.build();
    auto* beat = first->getBar (1)->getFirstBeat();
    EXPECT_TRUE (beat->hasChangesRelativePrev());
    EXPECT_TRUE (first->getBar (1)->getBeat (1)->hasChangesRelativePrev());
    EXPECT_EQ (beat->getMaxFret(), 0);

    s.beat (1, 4, { { 1, 1 } });
    s.beat (3, 4, { { 1, 1 } });
    s.track->getMeasure (1)->clearBeats();
    auto second = s.build();

    EXPECT_EQ (second->getBar (2)->getFirstBeat()->getPrevBeat(), nullptr);
    EXPECT_EQ (second->getBar (0)->getFirstBeat()->getNextBeat(), nullptr);
    EXPECT_EQ (second->getBar (2)->getFirstBeat()->getMaxFret(), 0);
    EXPECT_EQ (second->getBar (0)->getFirstBeat()->getMaxFret(), 1);
    EXPECT_EQ (second->getBeatPtrAt (2.5), nullptr);
}

TEST (TrackTimeline, TimeLookupsAtTheEdges)
{
    TimelineSong s (3);

    for (int bar = 1; bar <= 3; ++bar)
    {
        s.beat (bar, 4, { { 1, 1 } });
        s.beat (bar, 2, { { 1, 2 } });
    }

    auto timeline = s.build();
    ASSERT_EQ (timeline->getNumBars(), 3);

    const std::pair<double, int> cases[] =
    {
        { -0.001, -1 }, { 0.0, 0 }, { 1.999, 0 }, { 2.0, 1 }, { 4.0, 2 }, { 6.0, 2 }, { 6.001, -1 }
    };

    for (auto [time, index] : cases)
        EXPECT_EQ (timeline->getBarIdxAt (time), index) << time;

    auto* bar = timeline->getBar (2);
    EXPECT_EQ (bar->getBeatIndex (0.0), 0);
    EXPECT_EQ (bar->getBeatIndex (0.5), 1);
    EXPECT_EQ (bar->getBeatIndex (1.5), 1);         // the last beat includes its end
    EXPECT_EQ (bar->getBeatIndex (1.75), -1);       // after the last beat
    EXPECT_EQ (bar->getBeatIndex (2.0), -1);        // the bar's length
    EXPECT_EQ (bar->getBeatIndex (-0.1), -1);
    EXPECT_EQ (timeline->getBeatPtrAt (4.6), bar->getBeat (1));
    EXPECT_EQ (timeline->getBeatPtrAt (5.8), nullptr);
    EXPECT_EQ (timeline->getBeatPtrAt (7.0), nullptr);

    // A played measure that the track has no bar for gives no timeline bar.
    s.track->removeMeasure (2);
    timeline->update (nullptr);
    EXPECT_EQ (timeline->getNumBars(), 2);
    EXPECT_EQ (timeline->getBar (1)->getNextBar(), nullptr);

    Timeline empty (s.song, s.track);
    EXPECT_EQ (empty.getBarIdxAt (0.0), -1);
    EXPECT_EQ (empty.getBeatPtrAt (0.0), nullptr);
    EXPECT_EQ (TimelineSong (1).build()->getBar (0)->getBeatIndex (0.5), -1);   // a bar without beats
}

TEST (TrackTimeline, NoteQueries)
{
    TimelineSong s (1);
    auto& first = s.beat (1, 4, { { 2, 3 }, { 3, 5 }, { 4, 2 }, { 5, 1 } });
    auto& slid = s.note (first).getEffect();
    slid.setSlide (true);
    slid.setPalmMute (true);
    slid.setAccentuatedNote (true);
    auto bend = s.factory.createEffectBend();
    bend->setPoint (0, 0);
    bend->setPoint (6, 4);
    s.note (first, 1).getEffect().setBend (bend);
    auto picking = s.factory.createEffectTremoloPicking();
    picking->getDuration().setValue (16);
    s.note (first, 2).getEffect().setTremoloPicking (picking);
    s.note (first, 3).getEffect().setSlide (true);

    s.beat (1, 4, { { 2, 7 } });
    auto& last = s.beat (1, 2, { { 2, 9 } });
    s.note (last).getEffect().setSlide (true);

    auto timeline = s.build();
    auto* bar = timeline->getBar (0);
    auto* slider = bar->getBeat (0)->getNoteOnString (2);
    auto* bent = bar->getBeat (0)->getNoteOnString (3);
    ASSERT_NE (slider, nullptr);
    ASSERT_NE (bent, nullptr);

    EXPECT_TRUE (slider->hasSlide());
    EXPECT_TRUE (slider->isPalmMute());
    EXPECT_TRUE (slider->isAccentuatedNote());
    EXPECT_FALSE (slider->isGhostNote());
    EXPECT_FALSE (slider->hasBend());
    EXPECT_EQ (slider->getSlideFret(), 7);
    EXPECT_EQ (bar->getBeat (0)->getNoteOnString (5)->getSlideFret(), -1);   // nothing on string 5 next
    EXPECT_EQ (bar->getBeat (2)->getNote (0)->getSlideFret(), -1);           // last beat of the track
    EXPECT_EQ (bent->getSlideFret(), -1);                                    // no slide
    EXPECT_EQ (bar->getBeat (0)->getNoteOnString (4)->isTremoloPicking(), 2);
    EXPECT_EQ (slider->isTremoloPicking(), 0);
    EXPECT_TRUE (bent->hasBend());
    EXPECT_EQ (bent->getNumBendPoints(), 2);
    EXPECT_EQ (slider->getNumBendPoints(), 0);
    EXPECT_FLOAT_EQ (bent->getBendPointPosition (1), 0.5f);
    EXPECT_FLOAT_EQ (bent->getBendPointValue (1), 1.0f);
    EXPECT_FLOAT_EQ (bent->getBendPointPosition (-1), -1.0f);
    EXPECT_FLOAT_EQ (bent->getBendPointValue (2), -1.0f);
    EXPECT_EQ (slider->getText(), "3");
    EXPECT_EQ (slider->getStringNum(), 2);
    EXPECT_EQ (slider->getFretNum(), 3);
    EXPECT_EQ (slider->getBeatPtr(), bar->getBeat (0));

    EXPECT_EQ (timeline->getName(), s.track->getName());
    EXPECT_TRUE (timeline->isGuitar());
    EXPECT_FALSE (timeline->isBass());
    EXPECT_EQ (timeline->getNumStrings(), 6);
    EXPECT_EQ (timeline->getNumFrets(), 24);
    EXPECT_EQ (timeline->getFretName (5), "fret 5");

    // A drum track: lanes and columns of the drum table, percussion labels.
    TimelineSong drums (1, { 0, 0, 0, 0, 0, 0 });
    drums.track->setInstrument (0);
    drums.beat (1, 4, { { 1, 38 }, { 2, 36 }, { 3, 60 } });
    auto drumLine = drums.build();
    auto* hit = drumLine->getBar (0)->getBeat (0);

    EXPECT_TRUE (drumLine->isDrums());
    EXPECT_EQ (drumLine->getNumStrings(), 6);
    EXPECT_EQ (drumLine->getNumFrets(), 9);
    EXPECT_EQ (drumLine->getFretName (4), "Snare");
    EXPECT_TRUE (drumLine->getFretName (0).isEmpty());
    EXPECT_TRUE (drumLine->getFretName (9).isEmpty());
    ASSERT_EQ (hit->getNumNotes(), 3);

    // Chains still open at the end of the track attach in pitch order: 36, 38, 60.
    EXPECT_EQ (hit->getNote (0)->getMidiValue(), 36);
    EXPECT_EQ (hit->getNote (0)->getFretNum(), 5);
    EXPECT_EQ (hit->getNote (0)->getText(), "Bd");
    EXPECT_EQ (hit->getNote (1)->getStringNum(), 1);
    EXPECT_EQ (hit->getNote (1)->getFretNum(), 4);
    EXPECT_EQ (hit->getNote (1)->getText(), "Sn");
    EXPECT_EQ (hit->getNote (2)->getStringNum(), -1);
    EXPECT_EQ (hit->getNote (2)->getFretNum(), -1);
    EXPECT_EQ (hit->getNote (2)->getText(), "60") << "a sound without a label shows its note number";
}

TEST (TrackTimeline, EffectSummariesAreMadeAfreshOnTheTimeline)
{
    TimelineSong s (1);
    auto& beat = s.beat (1, 4, { { 1, 3 }, { 2, 3 } });
    s.note (beat).getEffect().setAccentuatedNote (true);
    s.note (beat, 1).getEffect().setHarmonic (s.factory.createEffectHarmonic());
    s.note (beat, 1).getEffect().getHarmonic()->setType (EffectHarmonic::natural);
    s.beat (1, 4, { { 1, 3 } });

    auto timeline = s.build();
    auto* wrapper = timeline->getBar (0)->getBeat (0);
    EXPECT_EQ (wrapper->getEffectFlags() & (Beat::accentFlag | Beat::harmonicFlag), Beat::accentFlag | Beat::harmonicFlag);
    EXPECT_TRUE (wrapper->hasTitleImage());
    EXPECT_FALSE (timeline->getBar (0)->getBeat (1)->hasTitleImage());
    EXPECT_EQ (beat.getEffectFlags(), 0);

    s.note (beat).getEffect().setAccentuatedNote (false);
    s.note (beat, 1).getEffect().setHarmonic (nullptr);
    timeline->update (nullptr);
    EXPECT_EQ (timeline->getBar (0)->getBeat (0)->getEffectFlags(), 0);
    EXPECT_FALSE (timeline->getBar (0)->getBeat (0)->hasTitleImage());
    EXPECT_TRUE (timeline->getBar (0)->getBeat (0)->hasChordImage (1, 0));
    EXPECT_FALSE (timeline->getBar (0)->getBeat (0)->hasChordImage (0, 0));
}

TEST (TrackTimeline, TexturesAreDrawnOnAnyThread)
{
    TimelineSong s (12);
    auto marker = s.factory.createMarker();
    marker->setText ("Chorus");
    s.song->getMeasureHeader (11)->setMarker (marker);
    auto& titled = s.beat (12, 4, { { 1, 1 } });
    titled.setText (s.factory.createScoreText ("Solo"));
    auto& marked = s.beat (12, 4, { { 1, 1 } });
    s.note (marked).getEffect().setTapping (true);
    auto& chorded = s.beat (12, 4);
    chorded.setChord (s.factory.createChord (6));
    s.beat (12, 4, { { 1, 2 } });

    auto timeline = s.build();
    auto* bar = timeline->getBar (11);
    const kvn::vec4 white { 255.0f, 255.0f, 255.0f, 255.0f };
    const kvn::vec4 red { 255.4f, 0.0f, 256.0f, 255.0f };

    // Drawn from a thread of its own while the message thread waits for it: no texture may
    // need the message thread.
    kvn::Image number, label, title, marks, chord, nothing;
    int results[6] = {};
    auto drawing = std::async (std::launch::async, [&]
    {
        results[0] = bar->createNumberTexture (&number, white);
        results[1] = bar->createLabelTexture (&label, red);
        results[2] = bar->getBeat (0)->createTitleTexture (&title, 1, white, red);
        results[3] = bar->getBeat (1)->createTitleTexture (&marks, 0, white, red);
        results[4] = bar->getBeat (2)->createChordTexture (&chord, 0, 0, 0, white);
        results[5] = bar->getBeat (3)->createTitleTexture (&nothing, 1, white, white);
    });

    ASSERT_EQ (drawing.wait_for (std::chrono::seconds (20)), std::future_status::ready);
    drawing.get();

    EXPECT_EQ (results[0], 1);
    EXPECT_EQ (number.getHeight(), 32);
    EXPECT_TRUE (juce::isPowerOfTwo (number.getWidth()));
    EXPECT_EQ (number.getFormat(), kvn::Image::formatRGBA8);

    bool anyInk = false;

    for (int y = 0; y < number.getHeight() && ! anyInk; ++y)
        for (int x = 0; x < number.getWidth() && ! anyInk; ++x)
            anyInk = number.getPixel (x, y)[3] > 128 && number.getPixel (x, y)[0] >= 250;

    EXPECT_TRUE (anyInk);

    EXPECT_EQ (results[1], 1);
    EXPECT_EQ (label.getHeight(), 64);

    bool redInk = false;

    for (int y = 0; y < label.getHeight() && ! redInk; ++y)
        for (int x = 0; x < label.getWidth() && ! redInk; ++x)
        {
            auto p = label.getPixel (x, y);
            redInk = p[3] == 255 && p[0] == 255 && p[1] == 0 && p[2] == 0;
        }

    EXPECT_TRUE (redInk);

    EXPECT_EQ (results[2], 1);
    EXPECT_EQ (title.getHeight(), 64);
    EXPECT_EQ (results[3], 1);
    EXPECT_GT (marks.getWidth(), 2);
    EXPECT_EQ (results[4], 0);              // a chord without a name
    EXPECT_EQ (chord.getWidth(), 0);
    EXPECT_EQ (results[5], 0);              // no text and no marks
    EXPECT_EQ (nothing.getWidth(), 0);

    EXPECT_EQ (bar->createNumberTexture (nullptr, white), 0);
    EXPECT_EQ (timeline->getBar (0)->createLabelTexture (&label, white), 0);
    EXPECT_FALSE (timeline->getBar (0)->hasLabel());
    EXPECT_TRUE (bar->hasLabel());
}

//==============================================================================
TEST (TrackTimeline, UpdateThreadReportsProgressAndPublishesWhenDone)
{
    auto s = makeLongSong (40);
    Timeline timeline (s->song, s->track);
    ProgressRecorder progress;
    timeline.addListener (&progress);

    timeline.startUpdate();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! progress.values.empty() && progress.values.back() == 1.0; }, 20000));

    EXPECT_EQ (progress.values.front(), 0.0);
    EXPECT_TRUE (std::is_sorted (progress.values.begin(), progress.values.end()));
    EXPECT_EQ (progress.values.size(), 41u);
    EXPECT_EQ (timeline.getNumBars(), 40);
    EXPECT_EQ (timeline.getBar (39)->getNumBeats(), 8);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! timeline.isUpdating(); }));
    timeline.removeListener (&progress);
}

TEST (TrackTimeline, ResetStopsAnUpdateCooperatively)
{
    auto s = makeLongSong (1500);

    // At once, and once the build is under way (its bars without beats are out): either way the
    // build leaves early, so its completion is never reported and nothing is published after.
    for (const bool waitForTheBuild : { false, true })
    {
        Timeline timeline (s->song, s->track);
        ProgressRecorder progress;
        timeline.addListener (&progress);

        timeline.startUpdate();
        if (waitForTheBuild)
        {
            ASSERT_TRUE (test::runMessageLoopUntil ([&] { return timeline.getNumBars() > 0; }));
        }

        timeline.reset();
        EXPECT_FALSE (timeline.isUpdating());
        EXPECT_EQ (timeline.getNumBars(), 0);

        test::runMessageLoopFor (100);
        EXPECT_EQ (timeline.getNumBars(), 0);
        EXPECT_TRUE (progress.values.empty() || progress.values.back() < 1.0) << "the build ran to its end";
        timeline.removeListener (&progress);
    }
}

TEST (TrackTimeline, CommandsSuspendAndResumeRunningUpdates)
{
    auto s = makeLongSong (1500);
    auto timeline = std::make_unique<Timeline> (s->song, s->track);
    auto gone = std::make_unique<Timeline> (s->song, s->track);

    timeline->startUpdate();
    gone->startUpdate();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return timeline->getNumBars() > 0 || ! timeline->isUpdating(); }, 20000));

    Timeline::TimelineList suspended;
    Timeline::suspendUpdates (suspended);

    EXPECT_FALSE (timeline->isUpdating());
    EXPECT_EQ (timeline->getNumBars(), 0);

    gone.reset();
    Timeline::resumeUpdates (suspended);

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! timeline->isUpdating() && timeline->getNumBars() == 1500
                                                           && timeline->getBar (1499)->getNumBeats() == 8; }, 60000));
}

TEST (TrackTimeline, ReadersOnOtherThreadsSeeWholeLists)
{
    auto s = makeLongSong (60);
    Timeline timeline (s->song, s->track);
    std::atomic<bool> stop { false };
    std::atomic<int> lists { 0 };

    std::thread reader ([&]
    {
        while (! stop)
        {
            const auto bars = timeline.getBars();
            int beats = 0;

            for (auto& bar : bars->list)
                for (int i = 0; i < bar->getNumBeats(); ++i)
                    beats += bar->getBeat (i)->getNumNotes() >= 0 ? 1 : 0;

            // A list is either the bars alone or complete, never half filled.
            if (beats != 0 && beats != 60 * 8)
                ADD_FAILURE() << "saw " << beats << " beats";

            ++lists;
        }
    });

    for (int i = 0; i < 5; ++i)
    {
        timeline.startUpdate();
        test::runMessageLoopUntil ([&] { return ! timeline.isUpdating(); }, 20000);
        timeline.update (nullptr);
    }

    stop = true;
    reader.join();
    EXPECT_GT (lists.load(), 0);
    EXPECT_EQ (timeline.getNumBars(), 60);
}

TEST (TrackTimeline, QueuedProgressOfADeletedTimelineIsDropped)
{
    TimelineSong s (2);
    s.beat (1, 4, { { 1, 1 } });
    ProgressRecorder progress;

    {
        auto timeline = s.build();
        timeline->addListener (&progress);
        timeline->update (nullptr);
    }

    test::runMessageLoopFor (50);
    EXPECT_TRUE (progress.values.empty());
}
