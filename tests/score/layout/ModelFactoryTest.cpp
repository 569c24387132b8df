#include "LayoutTestUtils.h"

#include "score/model/Chord.h"
#include "score/model/CountDownTrack.h"
#include "score/model/EffectGrace.h"
#include "score/model/FxSet.h"
#include "score/model/Marker.h"
#include "score/model/MetronomeTrack.h"
#include "score/model/PHostTrack.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/Velocities.h"

using namespace pvl;

TEST (ModelFactory, ValuesStartFromTheirDefaults)
{
    SongFactory factory;

    struct Signature { int numerator, denominator, expectedNumerator, expectedDenominator; };

    for (auto [n, d, en, ed] : { Signature { 0, 0, 4, 4 }, Signature { 3, 0, 3, 4 }, Signature { 6, 8, 6, 8 } })
    {
        auto ts = factory.createTimeSignature (n, d);
        EXPECT_EQ (ts->getNumerator(), en);
        EXPECT_EQ (ts->getDenominator().getValue(), ed);
    }

    EXPECT_EQ (factory.createTempo (0)->getValue(), 120);
    EXPECT_EQ (factory.createTempo (88)->getValue(), 88);
    EXPECT_EQ (factory.createChord (0)->getNumStrings(), 0);

    auto chord = factory.createChord (6);
    ASSERT_EQ (chord->getNumStrings(), 6);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (chord->getFret (i), Chord::notPlayed);

    auto voice = factory.createVoice (1);
    EXPECT_EQ (voice->getIndex(), 1);
    EXPECT_TRUE (voice->isEmpty());
    EXPECT_EQ (voice->getNumNotes(), 0);
    EXPECT_EQ (voice->getVelocity(), Velocities::defaultVelocity);
    EXPECT_EQ (voice->getRunTimeValue(), -1);

    EXPECT_EQ (factory.createMarker()->getColour(), 0xff000000u);
    EXPECT_NE (factory.createFxSet (0)->getId(), 0u);
    EXPECT_EQ (factory.createFxSet (42)->getId(), 42u);

    auto grace = factory.createEffectGrace();
    EXPECT_EQ (grace->getFret(), 0);
    EXPECT_EQ (grace->getDuration(), 1);
    EXPECT_EQ (grace->getDynamic(), Velocities::defaultVelocity);
}

TEST (ModelFactory, StructuresAreLinkedAsTheyAreMade)
{
    SongFactory factory;

    auto header = factory.createMeasureHeader();
    EXPECT_EQ (header->getStart(), 960);
    EXPECT_EQ (header->getNumerator(), 4);
    EXPECT_EQ (header->getTempoValue(), 120);
    EXPECT_FALSE (header->hasMarker());
    EXPECT_EQ (header->getTripletFeel(), MeasureHeader::noTripletFeel);

    auto measure = factory.createMeasure (header);
    EXPECT_EQ (measure->getHeader(), header);
    EXPECT_EQ (measure->getClef(), Measure::trebleClef);
    EXPECT_EQ (measure->getKeySignature(), 0);
    EXPECT_EQ (measure->getNumBeats(), 0);
    EXPECT_EQ (measure->getTrack(), nullptr);

    auto beat = factory.createBeat();
    EXPECT_EQ (beat->getStart(), 960);
    EXPECT_EQ (beat->getDuration().getTicks(), 960);
    ASSERT_NE (beat->getVoice(), nullptr);
    EXPECT_EQ (beat->getVoice()->getIndex(), 0);
    EXPECT_EQ (beat->getVoice()->getBeat(), beat.get());
    EXPECT_EQ (beat->getStroke().getValue(), 4);
}

TEST (ModelFactory, TrackKindsCarryTheirOwnCapabilities)
{
    SongFactory factory;

    auto score = factory.createScoreTrack();
    EXPECT_EQ (score->getTrackCapabilities() | score->getMixerCapabilities() << 8 | score->getKindData (2) << 16, 0x21DEE);

    auto countIn = factory.createCountInTrack();
    EXPECT_EQ (countIn->getTrackCapabilities() | countIn->getMixerCapabilities() << 8, 0x0DB1);

    auto metronome = factory.createMetronomeTrack();
    EXPECT_EQ (metronome->getTrackCapabilities() | metronome->getMixerCapabilities() << 8, 0x0DB1);
    EXPECT_NE (metronome->shared_from_this(), nullptr);
}
