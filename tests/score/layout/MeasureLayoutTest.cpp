#include "LayoutTestHost.h"
#include "score/layout/BeatGroup.h"
#include "score/layout/ChordImpl.h"
#include "score/layout/LyricImpl.h"
#include "score/layout/ScoreTextImpl.h"
#include "score/model/Chord.h"
#include "score/model/DivisionGroup.h"
#include "score/model/InstrString.h"
#include "score/views/painter/GraphicImage.h"

using namespace pvl;
using namespace pvl::test;

namespace
{
    MeasureImpl* firstMeasureAfterLayout (LayoutFixture& f, LayoutBase& layout)
    {
        layout.layoutAllMeasures();
        return f.measure (1);
    }
}

//==============================================================================
TEST (SongFactoryImpl, MakesTheImplementationClassesAndPlainOnesElsewhere)
{
    SongFactoryImpl factory;
    auto header = factory.createMeasureHeader();
    EXPECT_NE (dynamic_cast<MeasureHeaderImpl*> (header.get()), nullptr);
    EXPECT_EQ (header->getNumerator(), 4);
    EXPECT_EQ (header->getTempoValue(), 120);

    auto measure = factory.createMeasure (header);
    ASSERT_NE (dynamic_cast<MeasureImpl*> (measure.get()), nullptr);
    EXPECT_EQ (measure->getHeader(), header);
    EXPECT_EQ (measure->getClef(), Measure::trebleClef);

    auto beat = factory.createBeat();
    ASSERT_NE (dynamic_cast<BeatImpl*> (beat.get()), nullptr);
    EXPECT_NE (dynamic_cast<VoiceImpl*> (beat->getVoice()), nullptr);
    EXPECT_EQ (beat->getVoice()->getBeat(), beat.get());
    EXPECT_EQ (dynamic_cast<BeatImpl*> (beat.get())->getVoiceAt (1), nullptr);

    EXPECT_NE (dynamic_cast<NoteImpl*> (factory.createNote().get()), nullptr);
    EXPECT_NE (dynamic_cast<ChordImpl*> (factory.createChord (6).get()), nullptr);
    EXPECT_NE (dynamic_cast<LyricImpl*> (factory.createLyric().get()), nullptr);
    EXPECT_NE (dynamic_cast<ScoreTextImpl*> (factory.createScoreText ("x").get()), nullptr);

    auto voice = factory.createVoice (1);
    EXPECT_EQ (voice->getIndex(), 1);
    EXPECT_EQ (voice->getVelocity(), 79);
    EXPECT_TRUE (voice->isEmpty());

    SongFactory plain;
    EXPECT_EQ (dynamic_cast<MeasureImpl*> (plain.createMeasure (plain.createMeasureHeader()).get()), nullptr);
}

//==============================================================================
TEST (MeasureLayout, BeamSpanFollowsTheTimeSignature)
{
    struct Case { int numerator, denominator; juce::int64 span; };
    const Case cases[] = { { 6, 8, 1440 }, { 9, 8, 1440 }, { 12, 8, 1440 }, { 3, 8, 1440 },
                           { 3, 4, 960 }, { 4, 4, 960 }, { 5, 8, 960 }, { 6, 4, 960 } };

    for (auto& c : cases)
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (1, c.numerator, c.denominator);
        auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag | LayoutBase::tablatureFlag);
        EXPECT_EQ (firstMeasureAfterLayout (f, *layout)->beamSpan, c.span) << c.numerator << "/" << c.denominator;
    }
}

TEST (MeasureLayout, EighthsBeamWithinTheirQuarterOnly)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (1);
    auto* m = f.measure (1);
    auto* a = f.addBeat (m, 0, eighth(), { { 0, 1 } });
    auto* b = f.addBeat (m, 480, eighth(), { { 1, 1 } });
    auto* c = f.addBeat (m, 960, eighth(), { { 2, 1 } });
    f.addBeat (m, 1440, eighth(), { { 3, 1 } });
    auto* q1 = f.addBeat (m, 1920, quarter(), { { 3, 1 } });
    auto* q2 = f.addBeat (m, 2880, quarter(), { { 3, 1 } });

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();

    EXPECT_TRUE (m->canBeamTogether (nullptr, a->getVoice(), b->getVoice()));
    EXPECT_FALSE (m->canBeamTogether (nullptr, b->getVoice(), c->getVoice()));
    EXPECT_FALSE (m->canBeamTogether (nullptr, q1->getVoice(), q2->getVoice()));
    EXPECT_TRUE (m->canBeamTogether (nullptr, q1->getVoice(), q1->getVoice()));
    ASSERT_EQ (m->beamGroups.size(), 4u);   // {0, 480}, {960, 1440}, {1920}, {2880}
    EXPECT_EQ (m->beamGroups[0]->getVoices().size(), 2u);

    auto* va = dynamic_cast<VoiceImpl*> (a->getVoice());
    auto* vb = dynamic_cast<VoiceImpl*> (b->getVoice());
    EXPECT_EQ (va->beamRole, VoiceImpl::leadsToNext);
    EXPECT_EQ (vb->beamRole, VoiceImpl::continuesGroup);
    EXPECT_TRUE (va->beamed);
}

TEST (MeasureLayout, AccidentalsFollowKeyAndMeasureState)
{
    struct Case { int key; std::vector<int> values, expected; };
    const Case cases[] = {
        { 2, { 66, 65, 65, 66 }, { 0, 1, 0, 2 } },
        { 9, { 70, 71 }, { 0, 1 } },
        { 0, { 61, 61, 60 }, { 2, 0, 1 } },
        { 0, { -1, 128, 200, -300 }, { 0, 0, 0, 0 } },     // outside MIDI: no accidental, no state
    };

    for (auto& c : cases)
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (1);
        auto* m = f.measure (1);
        m->setKeySignature (c.key);

        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ (m->getAccidental (c.values[i], true), c.expected[i]) << "key " << c.key << " value " << c.values[i];
    }
}

TEST (MeasureLayout, NoteYOnTheStaff)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (1);
    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    const auto h = 4;   // half of rnd(8 x 1.0)

    struct Case { int value, key, clef, y; };
    const Case cases[] = {
        { 64, 0, 1, 0 }, { 43, 0, 2, 0 }, { 77, 0, 1, -8 * h }, { 57, 0, 2, -8 * h },
        { 60, 0, 1, 2 * h }, { 61, 2, 1, 2 * h }, { 61, 9, 1, h }, { 62, 0, 1, h },
        { 61, 2 | 0x10, 1, 2 * h },
    };

    for (auto& c : cases)
        EXPECT_EQ (layout->getNoteY (c.value, c.key, c.clef), c.y) << c.value << " key " << c.key << " clef " << c.clef;

    // Values below 0 stay on the table (one octave lower per 12).
    EXPECT_EQ (layout->getNoteY (-4, 0, 1), layout->getNoteY (8, 0, 1) + 7 * h);
}

TEST (MeasureLayout, StemDirectionComparesOuterNotesWithTheMiddleLine)
{
    // Treble middle line 57, strings 1 and 6 tuned to 64 and 40: highest + lowest above 114 points down.
    struct Case { std::vector<FretString> notes; int direction; };
    const Case cases[] = { { { { 0, 1 } }, -1 },                  // 64 + 64
                           { { { 0, 6 } }, 1 },                   // 40 + 40
                           { { { 0, 6 }, { 10, 1 } }, 1 },        // 40 + 74 = 114, not above
                           { { { 0, 6 }, { 11, 1 } }, -1 } };     // 40 + 75

    for (auto& [notes, expected] : cases)
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (1);
        f.addBeat (f.measure (1), 0, whole(), notes);
        auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
        layout->layoutAllMeasures();
        ASSERT_EQ (f.measure (1)->beamGroups.size(), 1u);
        EXPECT_EQ (f.measure (1)->beamGroups[0]->getDirection(), expected);
    }
}

TEST (MeasureLayout, MinimumWidthFromTheShortestNote)
{
    for (float scale : { 1.0f, 1.5f })
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (2);
        f.addBeat (f.measure (1), 0, Duration (64), { { 0, 1 } });
        auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag, scale);
        layout->layoutAllMeasures();

        EXPECT_EQ (f.measure (1)->minimumContentWidth, (int) std::lrint (24 * 16 * scale));
        // Measure 2 holds only the whole rest that fills it.
        EXPECT_EQ (f.measure (2)->minimumContentWidth, (int) std::lrint (24 * 0.25f * scale));
    }
}

TEST (MeasureLayout, ZeroLengthBeatIsNeverTheShortest)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (1);
    f.addBeat (f.measure (1), 0, Duration (0), { { 0, 1 } });
    f.addBeat (f.measure (1), 0, quarter(), { { 0, 2 } });
    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();
    EXPECT_GT (f.measure (1)->minimumContentWidth, 0);
    EXPECT_LE (f.measure (1)->minimumContentWidth, 24 * 4 * 2);
}

TEST (MeasureLayout, TupletsCloseOrStayUnfinished)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    auto* m1 = f.measure (1);
    std::vector<BeatImpl*> closed;
    for (int i = 0; i < 3; ++i)
        closed.push_back (f.addBeat (m1, i * 320, triplet (8), { { 0, 1 } }));
    auto* lone = f.addBeat (f.measure (2), 0, triplet (8), { { 0, 1 } });

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();

    ASSERT_EQ (m1->tupletGroups.size(), 1u);
    EXPECT_EQ (&m1->tupletGroups[0]->getFirstBeat(), closed[0]);
    EXPECT_EQ (&m1->tupletGroups[0]->getLastBeat(), closed[2]);
    for (auto* b : closed)
        EXPECT_EQ (b->getAnnotationFlags() & BeatImpl::unfinishedTupletFlag, 0u);

    EXPECT_NE (lone->getAnnotationFlags() & BeatImpl::unfinishedTupletFlag, 0u);
    for (auto& group : f.measure (2)->tupletGroups)     // the rests filling the bar may close groups of their own
        EXPECT_NE (&group->getFirstBeat(), lone);
    EXPECT_NE (f.measure (2)->contentFlags & MeasureImpl::hasTuplet, 0);
}

TEST (MeasureLayout, HeaderDisplayFlagsAndPrefix)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (3);
    f.song->getMeasureHeaders()[2]->getTimeSignature().getDenominator().setValue (8);
    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();

    EXPECT_EQ (f.measure (1)->getHeaderImpl()->displayFlags, 5);
    EXPECT_EQ (f.measure (2)->getHeaderImpl()->displayFlags, 0);
    EXPECT_EQ (f.measure (3)->getHeaderImpl()->displayFlags, 4);
    EXPECT_TRUE (f.measure (1)->showClef);
    EXPECT_FALSE (f.measure (2)->showClef);
    EXPECT_EQ (f.measure (1)->getHeaderImpl()->clefWidth, 38);
    // max (45, 38 + 0 + 30) + 10
    EXPECT_EQ (f.measure (1)->getPrefixWidth (*layout), 78);
}

TEST (MeasureLayout, KeyWidthCountsBothKeys)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    f.measure (1)->setKeySignature (3);
    f.measure (2)->setKeySignature (9);
    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();
    EXPECT_EQ (f.measure (1)->getKeyWidth (*layout), 18);
    EXPECT_EQ (f.measure (2)->getKeyWidth (*layout), 30);
    EXPECT_EQ (MeasureImpl::getKeyAccidentalCount (15), 0);
    EXPECT_EQ (MeasureImpl::getKeyAccidentalCount (0x10 | 4), 4);
}

//==============================================================================
TEST (LayoutBase, FlagsScaleAndStringColours)
{
    LayoutFixture f;
    auto layout = f.makeLayout<LayoutVertical> (0);
    EXPECT_TRUE (layout->showsTablature());
    EXPECT_FALSE (layout->showsNotation());
    EXPECT_EQ (layout->getFlags() & LayoutBase::compactFlag, LayoutBase::compactFlag);
    EXPECT_EQ (layout->staffLineSpacing, 8);
    EXPECT_EQ (layout->bottomGap, 12);

    f.options.colourCodedTabs = true;
    layout->setScale (1.0f);

    struct Case { int instrument, strings; std::vector<juce::uint32> colours; };
    const Case cases[] = {
        { 34, 4, { 0xFFF5A41C, 0xFF3D97F5, 0xFFFAD11C, 0xFFF34F48 } },      // a bass: entries 3 to 6
        { 26, 6, { 0xFFB55FD2, 0xFF65CC27, 0xFFF5A41C, 0xFF3D97F5, 0xFFFAD11C, 0xFFF34F48 } },
        { 26, 10, { 0xFFB55FD2, 0xFF65CC27, 0xFFF5A41C, 0xFF3D97F5, 0xFFFAD11C, 0xFFF34F48, 0xFF00BBD4, 0xFF0BAC98,
                    0xFFFAD11C, 0xFFFAD11C } },                            // beyond 8: entry 0
    };

    for (auto& c : cases)
    {
        auto track = f.factory->createScoreTrack();
        track->setInstrument (c.instrument);
        for (int i = 1; i <= c.strings; ++i)
        {
            auto s = f.factory->createInstrString();
            s->setNumber (i);
            track->addString (s);
        }

        layout->setStringColours (track.get());
        for (int i = 1; i <= c.strings; ++i)
            EXPECT_EQ (layout->getStringColour (i), c.colours[(size_t) i - 1]) << c.instrument << " string " << i;
        EXPECT_EQ (layout->getStringColour (c.strings + 1), 0u);
        layout->setStringColours (nullptr);
    }
}

TEST (LayoutBase, TrackHeaderGrowsForExtraItemsInTablature)
{
    LayoutFixture f;
    TrackHeaderEntry withItems, withSecond, plain;
    withItems.items.add ("Capo 2");
    withSecond.secondItem = "Drop D";

    struct Case { int flags; float scale; TrackHeaderList list; int height; };
    const Case cases[] = {
        { LayoutBase::tablatureFlag, 1.0f, {}, 24 },
        { LayoutBase::tablatureFlag, 1.0f, { plain }, 24 },
        { LayoutBase::tablatureFlag, 1.0f, { plain, withItems }, 64 },
        { LayoutBase::tablatureFlag, 1.0f, { withSecond }, 64 },
        { LayoutBase::tablatureFlag, 1.5f, { withSecond }, 96 },
        { LayoutBase::notationFlag, 1.0f, { withItems }, 24 },
        { LayoutBase::notationFlag | LayoutBase::tablatureFlag, 2.0f, { withItems }, 128 },
    };

    for (auto& c : cases)
    {
        auto layout = f.makeLayout<LayoutLinear> (c.flags, c.scale);
        EXPECT_EQ (layout->getTrackHeaderHeight (c.list), c.height) << c.flags << " x" << c.scale << " " << c.list.size();
    }
}

TEST (LayoutBase, RowStacksOrderRowsByMode)
{
    SpacingTrack notation (1), tab (2);
    for (auto* rows : { &notation, &tab })
        for (int r = 0; r < SpacingTrack::numRows; ++r)
            rows->growRow (r, 1 << (r % 4));

    EXPECT_EQ (notation.getRowTop (8), 1 + 2 + 4 + 8 + 1 + 2 + 4 + 8 + 4 + 8);   // rows 0-6, 11, 10, 7
    EXPECT_LT (tab.getRowTop (18), tab.getRowTop (8));
    EXPECT_EQ (notation.getTotalHeight(), tab.getTotalHeight());

    SpacingTrack rows (1);
    rows.growRow (7, 5);
    rows.ensureRowGap (7, 20);
    EXPECT_EQ (rows.getRowTop (7) - rows.getRowTop (4), 20);
    EXPECT_EQ (rows.getRowTop (99), 0);

    SpacingBeat lanes;
    lanes.setMode (1);
    lanes.growRow (4, 10);      // "P.M" sits at position 8
    lanes.growRow (6, 3);
    EXPECT_EQ (lanes.getRowTop (4), 3);
    EXPECT_EQ (lanes.getTotalHeight(), 13);
}

//==============================================================================
TEST (ChordImpl, EveryChangeDropsTheDiagramImage)
{
    LayoutFixture f;
    auto chord = std::dynamic_pointer_cast<ChordImpl> (f.factory->createChord (6));
    chord->setFlags (0x40);
    chord->setMetrics (8, 5, 6, 4);
    GraphicsPainter painter;

    auto render = [&] { chord->layout (&painter, true); return chord->hasImage(); };

    EXPECT_TRUE (render());
    chord->setFret (0, 3);
    EXPECT_FALSE (chord->hasImage());
    EXPECT_TRUE (render());
    chord->setFret (0, 3);                  // unchanged: the image stays
    EXPECT_TRUE (chord->hasImage());
    chord->setTonic (4);
    EXPECT_FALSE (chord->hasImage());
    render();
    chord->setFirstFret (7);
    EXPECT_FALSE (chord->hasImage());
    render();
    chord->setMetrics (8, 6, 6, 4);
    EXPECT_FALSE (chord->hasImage());
}

TEST (ChordImpl, FirstFretFromTheFrets)
{
    struct Case { std::vector<int> frets; int first; };
    const Case cases[] = { { { 0, 2, 2, 1, 0, -1 }, 1 }, { { 5, 7, 7, 6, 5, 5 }, 5 }, { { 0, 7, 9 }, 7 }, { { -1, -1 }, 1 } };

    for (auto& c : cases)
    {
        ChordImpl chord ((int) c.frets.size());
        for (size_t i = 0; i < c.frets.size(); ++i)
            chord.setFret ((int) i, c.frets[i]);
        chord.autoFirstFret();
        EXPECT_EQ (chord.getFirstFret(), c.first);
    }
}

TEST (LyricImpl, SyllablesStartAtTheFirstBar)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (4);
    for (int n = 1; n <= 4; ++n)
    {
        f.addBeat (f.measure (n), 0, half(), { { 0, 1 } });
        f.addBeat (f.measure (n), 1920, half(), { { 0, 1 } });
    }

    auto& lyric = dynamic_cast<LyricImpl&> (f.track().getLyric());
    lyric.setText ("a b c d e");
    lyric.setFromBar (3);
    EXPECT_EQ (lyric.laneHeight, 10);

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();
    for (int n = 1; n <= 4; ++n)
        lyric.assignMeasure (*f.measure (n));

    EXPECT_EQ (f.measure (1)->lyricIndex, -1);
    EXPECT_EQ (f.measure (2)->lyricIndex, -1);
    EXPECT_EQ (f.measure (3)->lyricIndex, 0);
    EXPECT_EQ (f.measure (4)->lyricIndex, 2);
}
