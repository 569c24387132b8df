#include "AnalysedAudio.h"
#include "LayoutTestUtils.h"

#include "score/layout/SongSegment.h"
#include "score/model/InstrString.h"
#include "score/model/Marker.h"
#include "score/model/Tempo.h"

using namespace pvl;
using namespace pvl::test;

namespace pvl::test
{
    struct SongEdits : public ::testing::Test, public EditFixture
    {
        std::vector<int> numbers() const
        {
            std::vector<int> result;

            for (auto& h : song->getMeasureHeaders())
                result.push_back (h->getNumber());

            return result;
        }

        std::vector<int> tempos() const
        {
            std::vector<int> result;

            for (auto& h : song->getMeasureHeaders())
                result.push_back (h->getTempoValue());

            return result;
        }

        MeasureHeader& header (int number)     { return *song->getMeasureHeader (number - 1); }
    };

    std::shared_ptr<SongManager::TempNote> makeNote (int pitch, juce::int64 start, juce::int64 end, int velocity = 79)
    {
        auto note = std::make_shared<SongManager::TempNote>();
        note->pitch = pitch;
        note->start = start;
        note->firstStart = start;
        note->end = end;
        note->velocity = velocity;
        return note;
    }
}

//==============================================================================
TEST_F (SongEdits, AppendingStartsAtTick960AndCarriesTheBarOn)
{
    addTrack();
    auto first = manager->appendMeasure (song.get());
    EXPECT_EQ (first->getNumber(), 1);
    EXPECT_EQ (first->getStart(), 960);
    EXPECT_EQ (first->getNumerator(), 4);
    EXPECT_EQ (measure (1)->getClef(), Measure::trebleClef);
    EXPECT_EQ (measure (1)->getKeySignature(), 0);

    first->getTimeSignature().setNumerator (3);
    first->getTempo().setValue (90);
    first->setTripletFeel (MeasureHeader::tripletFeelEighth);
    first->setOpenRepeat (true);
    first->setCloseRepeat (2);
    first->setSarnSet (1);
    manager->setMarker (song.get(), 1, "A", "Verse", 0xff000000);
    measure (1)->setClef (Measure::bassClef);
    measure (1)->setKeySignature (2 | Measure::minorKeyFlag);

    auto second = manager->appendMeasure (song.get());
    EXPECT_EQ (second->getStart(), 960 + 2880);
    EXPECT_EQ (second->getNumerator(), 3);
    EXPECT_EQ (second->getTempoValue(), 90);
    EXPECT_EQ (second->getTripletFeel(), MeasureHeader::tripletFeelEighth);
    EXPECT_FALSE (second->isOpenRepeat());
    EXPECT_EQ (second->getCloseRepeat(), 0);
    EXPECT_FALSE (second->hasMarker());
    EXPECT_EQ (second->getSarnSet(), 0);
    EXPECT_EQ (measure (2)->getClef(), Measure::bassClef);
    EXPECT_EQ (measure (2)->getKeySignature(), 2);

    auto third = manager->insertMeasure (song.get(), 3);
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->getNumber(), 3);
    EXPECT_EQ (third->getSarnSet(), 0);
    header (2).setSarnSet (2);
    EXPECT_EQ (manager->insertMeasure (song.get(), 4)->getSarnSet(), 0);
    header (4).setSarnSet (3);
    EXPECT_EQ (manager->insertMeasure (song.get(), 5)->getSarnSet(), 3);

    EXPECT_EQ (manager->insertMeasure (song.get(), 7), nullptr);
    EXPECT_EQ (manager->insertMeasure (song.get(), 0), nullptr);
    expectSound();
}

TEST_F (SongEdits, RemovingAMeasureClosesTheGap)
{
    addTrack();
    addTrack (33);
    addMeasures (4);
    header (2).getTimeSignature().setNumerator (2);
    header (3).getTimeSignature().setNumerator (3);
    manager->relayMeasureHeaders (song.get());

    fillWithNotes (measure (1), { whole() });
    fillWithNotes (measure (2), { half() });
    fillWithNotes (measure (3), { dotted (Duration::half) });
    fillWithNotes (measure (4), { whole() });
    const auto length2 = header (2).getLength();
    const auto start3 = header (3).getStart();

    EXPECT_TRUE (manager->removeMeasureByNumber (song.get(), 2));

    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (header (2).getStart(), start3 - length2);
    EXPECT_EQ (track (1).getNumMeasures(), 3);
    EXPECT_EQ (measure (2)->getBeats().front()->getStart(), start3 - length2);
    expectSound();

    manager->removeMeasures (song.get(), 3, 2);
    EXPECT_EQ (song->countMeasureHeaders(), 3);
    manager->removeMeasures (song.get(), 2, 3);
    EXPECT_EQ (song->countMeasureHeaders(), 1);
    EXPECT_FALSE (manager->removeMeasureByNumber (song.get(), 5));
    expectSound();
}

TEST_F (SongEdits, AShorterTimeSignatureReBarsTheMusic)
{
    addTrack();
    addMeasures (3);

    for (int n = 1; n <= 3; ++n)
        fillWithNotes (measure (n), { quarter(), quarter(), quarter(), quarter() });

    auto threeFour = factory->createTimeSignature (3, 4);
    manager->applyTimeSignature (song.get(), header (2), *threeFour);

    EXPECT_EQ (header (3).getStart(), 960 + 3840 + 2880);
    EXPECT_EQ (describe (measure (2)), "0:960[0/1] 960:960[1/1] 1920:960[2/1]");
    EXPECT_EQ (describe (measure (3)), "0:960[3/1] 960:960[0/1] 1920:960[1/1] 2880:960[2/1]");
    ASSERT_EQ (song->countMeasureHeaders(), 4);
    EXPECT_EQ (describe (measure (4)), "0:960[3/1]");
    expectSound();
}

TEST_F (SongEdits, GrowingTowardsATickStopsAtTheLimit)
{
    addTrack();
    EXPECT_EQ (manager->ensureMeasureHeaderAt (song.get(), 0)->getNumber(), 1);
    EXPECT_EQ (manager->ensureMeasureHeaderAt (song.get(), 960 + 3840 * 4)->getNumber(), 5);
    EXPECT_EQ (song->countMeasureHeaders(), 5);

    const juce::int64 farAway = 960 + (juce::int64) 3840 * SongManager::maxMeasures;
    EXPECT_EQ (manager->ensureMeasureHeaderAt (song.get(), farAway), nullptr);
    EXPECT_EQ (song->countMeasureHeaders(), SongManager::maxMeasures);
}

//==============================================================================
TEST_F (SongEdits, NewTracksGetDefaultsFromTheInstrumentTable)
{
    addMeasures (2);
    auto guitar = addTrack();
    EXPECT_EQ (guitar->getName(), "Score track 1");
    EXPECT_EQ (guitar->getNumber(), 1);
    EXPECT_EQ (guitar->getColour(), 0xFF65CC27u);
    std::vector<int> tuning;

    for (auto& s : guitar->getStrings())
        tuning.push_back (s->getTuning());

    EXPECT_EQ (tuning, (std::vector<int> { 64, 59, 55, 50, 45, 40 }));
    EXPECT_EQ (guitar->getNumMeasures(), 2);

    auto drums = addTrack (0);
    EXPECT_EQ (drums->getNumber(), 2);
    EXPECT_EQ (measure (1, 1)->getClef(), Measure::drumClef);
    EXPECT_EQ (measure (2, 1)->getClef(), Measure::drumClef);

    auto bass = manager->createScoreTrack (song.get(), 34);
    EXPECT_EQ (bass->getNumStrings(), 4);
    EXPECT_EQ (bass->getMeasures().front()->getClef(), Measure::bassClef);
    EXPECT_EQ (manager->createScoreTrack (song.get(), 129), nullptr);
    EXPECT_EQ (manager->chooseStringForPitch (guitar->getStrings(), 57), 3);
    EXPECT_EQ (manager->chooseStringForPitch (guitar->getStrings(), 30), 6);
    EXPECT_EQ (manager->chooseStringForPitch ({}, 57), 0);
}

TEST_F (SongEdits, TrackColoursAvoidThoseInUse)
{
    EXPECT_EQ (manager->getDefaultTrackColour (9), 0xFF65CC27u);
    EXPECT_EQ (manager->getDefaultTrackColour (0), 0xFF65CC27u);
    EXPECT_EQ (manager->getDefaultTrackColour (2), 0xFFFAD11Cu);

    addTrack();
    addTrack();
    EXPECT_EQ (manager->pickTrackColour (song.get()), 0xFFB55FD2u);

    for (int i = 0; i < 6; ++i)
        addTrack();

    EXPECT_EQ (manager->pickTrackColour (song.get()), 0xFF88D758u);
}

TEST_F (SongEdits, ACloneFollowsItsSource)
{
    addMeasures (2);
    addTrack();
    auto second = addTrack (33);
    addTrack();
    second->setName ("Bass");
    fillWithNotes (measure (1, 1), { half(), half() });

    auto clone = manager->cloneTrack (song.get(), second);

    ASSERT_EQ (song->countScoreTracks(), 4);
    EXPECT_EQ (song->getScoreTracks()[2], clone);
    EXPECT_EQ (clone->getName(), "Clone of Bass");
    EXPECT_EQ (clone->getNumber(), 4);
    EXPECT_EQ (clone->getNumStrings(), 4);
    EXPECT_EQ (describe (clone->getMeasure (0).get()), "0:1920[0/1] 1920:1920[1/1]");
    EXPECT_NE (clone->getMeasure (0), second->getMeasure (0));
    expectSound();
}

TEST_F (SongEdits, TracksAreNavigatedRemovedAndRestored)
{
    auto first = addTrack();
    auto second = addTrack();
    EXPECT_EQ (manager->getLastTrack (song.get()), nullptr);
    EXPECT_FALSE (manager->isFirstTrack (song.get(), first.get()));

    addMeasures (1);
    EXPECT_TRUE (manager->isFirstTrack (song.get(), first.get()));
    EXPECT_TRUE (manager->isLastTrack (song.get(), second.get()));
    EXPECT_EQ (manager->getNextTrack (song.get(), first.get()), second);
    EXPECT_EQ (manager->getPreviousTrack (song.get(), first.get()), nullptr);
    EXPECT_EQ (manager->getNextTrack (song.get(), second.get()), nullptr);

    auto snapshot = factory->createScoreTrack();
    snapshot->setSong (song.get());
    first->copyTo (*factory, *snapshot, false);
    snapshot->setNumber (first->getNumber());
    fillWithNotes (measure (1), { whole() });

    EXPECT_EQ (manager->restoreTrack (song.get(), snapshot), first);
    EXPECT_EQ (describe (measure (1)), "");

    manager->removeScoreTrack (song.get(), 1);
    EXPECT_EQ (song->countScoreTracks(), 1);
    EXPECT_EQ (song->getTrackByNumber (1), nullptr);

    auto made = manager->getOrCreateScoreTrack (song.get(), 7);
    EXPECT_EQ (made->getNumber(), 7);
    EXPECT_EQ (made->getColour(), manager->getDefaultTrackColour (7));
    EXPECT_EQ (manager->getOrCreateScoreTrack (song.get(), 7), made);
    EXPECT_EQ (song->getNextTrackNumber(), 8);
}

//==============================================================================
TEST_F (SongEdits, TimedNotesBecomeBeats)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<int, juce::int64, juce::int64>> notes;
        std::string expected;
    };

    const Case cases[] =
    {
        { "a note of two quarters is one half note", { { 64, 960, 2880 } }, "0:1920[64/0]" },
        { "a note of 60 ticks is a sixty-fourth", { { 64, 960, 1020 } }, "0:60[64/0]" },
        { "a longer note goes on tied when the other ends",
          { { 60, 960, 1920 }, { 64, 960, 2400 } }, "0:960[60/0,64/0] 960:480[~64/0]" },
        { "a dotted length stays one note", { { 55, 1920, 3360 } }, "960:1440[55/0]" },
        { "a note that begins later splits the one already sounding",
          { { 60, 960, 2880 }, { 64, 1440, 2880 } }, "0:480[60/0] 480:1440[~60/0,64/0]" },
        { "a note off the grid starts at the next grid tick",
          { { 64, 1510, 1990 } }, "600:480[~64/0]" },
        { "a gap between notes is walked over",
          { { 60, 960, 1440 }, { 62, 2880, 3840 } }, "0:480[60/0] 1920:960[62/0]" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditFixture f;
        auto track = f.addTrack();
        SongManager::TempNoteList notes;

        for (auto& [pitch, from, to] : c.notes)
            notes.push_back (makeNote (pitch, from, to));

        f.manager->fillMeasuresFromNotes (f.song.get(), *track, notes, false);

        EXPECT_TRUE (notes.empty());
        EXPECT_EQ (f.song->countMeasureHeaders(), 1);
        EXPECT_EQ (EditFixture::describe (f.measure (1)), c.expected);
    }
}

TEST_F (SongEdits, NotesFarBeyondTheLimitAreNotChased)
{
    auto track = addTrack();
    SongManager::TempNoteList notes { makeNote (60, (juce::int64) 1 << 40, ((juce::int64) 1 << 40) + 960) };

    manager->fillMeasuresFromNotes (song.get(), *track, notes, false);

    EXPECT_EQ (song->countMeasureHeaders(), SongManager::maxMeasures);
}

TEST_F (SongEdits, PercussionNotesLastUntilTheNextOnset)
{
    auto track = addTrack (0);
    SongManager::TempNoteList notes { makeNote (36, 960, 1000), makeNote (38, 1200, 1210), makeNote (42, 1920, 1930) };

    manager->setPercussionNoteEnds (song.get(), *track, notes);

    EXPECT_EQ (notes[0]->end - notes[0]->start, 240);
    EXPECT_EQ (notes[1]->end - notes[1]->start, 480);
    EXPECT_EQ (notes[2]->end - notes[2]->start, 1920);
    EXPECT_EQ (song->countMeasureHeaders(), 1);
}

//==============================================================================
TEST_F (SongEdits, ATempoSectionEndsAtTheNextChange)
{
    addMeasures (6);
    int i = 0;

    for (int bpm : { 120, 120, 100, 100, 100, 140 })
        header (++i).getTempo().setValue (bpm);

    manager->setTempoSection (song.get(), 3, 90);
    EXPECT_EQ (tempos(), (std::vector<int> { 120, 120, 90, 90, 90, 140 }));

    manager->setTempoRange (song.get(), 2, 2, 70);
    EXPECT_EQ (tempos(), (std::vector<int> { 120, 70, 70, 90, 90, 140 }));

    manager->setTempoFrom (song.get(), 5, 60);
    EXPECT_EQ (tempos(), (std::vector<int> { 120, 70, 70, 90, 60, 60 }));
}

TEST_F (SongEdits, RepeatsAndEndings)
{
    addTrack();
    addMeasures (8);

    manager->toggleOpenRepeat (song.get(), 2);
    manager->toggleOpenRepeat (song.get(), 2);
    EXPECT_FALSE (header (2).isOpenRepeat());
    EXPECT_EQ (manager->getCloseRepeat (song.get(), 42), 0);

    auto select = [this] (int first, int last)
    {
        auto segment = std::make_shared<SongSegment>();

        for (int n = first; n <= last; ++n)
            segment->addMeasure (track().getMeasure (n - 1));

        return segment;
    };

    EXPECT_TRUE (manager->setAlternateEndings (song.get(), *select (5, 6), 2));
    EXPECT_EQ (header (4).getCloseRepeat(), 1);
    EXPECT_EQ (header (5).getAlternateEndings(), 2);
    EXPECT_EQ (header (6).getAlternateEndings(), 2);
    EXPECT_FALSE (manager->setAlternateEndings (song.get(), *select (5, 6), 2));

    EXPECT_TRUE (manager->setAlternateEndings (song.get(), *select (2, 3), 1));
    EXPECT_EQ (header (1).getCloseRepeat(), 0);

    manager->setCloseRepeat (song.get(), 7, 1);
    EXPECT_TRUE (manager->setAlternateEndings (song.get(), *select (7, 8), 4));
    EXPECT_EQ (header (7).getAlternateEndings(), 4);
    EXPECT_EQ (header (8).getAlternateEndings(), 0);
    EXPECT_FALSE (manager->setAlternateEndings (song.get(), SongSegment(), 4));
}

TEST_F (SongEdits, MarkersAreSetOnlyWhenSomethingChanges)
{
    addMeasures (5);

    EXPECT_FALSE (manager->setMarker (song.get(), 2, "A", "", 0xff000000));
    EXPECT_TRUE (manager->setMarker (song.get(), 2, "A", "Verse", 0xff000000));
    EXPECT_FALSE (manager->setMarker (song.get(), 2, "A", "Verse", 0xff000000));
    EXPECT_TRUE (manager->setMarker (song.get(), 2, "A", "verse", 0xff000000));
    EXPECT_TRUE (manager->setMarker (song.get(), 4, "B", "Chorus", 0xffff0000));
    EXPECT_FALSE (manager->setMarker (song.get(), 9, "C", "Bridge", 0xffff0000));

    EXPECT_TRUE (manager->hasMarkers (song.get()));
    EXPECT_EQ (manager->findPreviousMarker (song.get(), 1), nullptr);
    EXPECT_EQ (manager->findNextMarker (song.get(), 5), nullptr);
    EXPECT_EQ (manager->findNextMarker (song.get(), 2)->getText(), "Chorus");
    EXPECT_EQ (manager->findPreviousMarker (song.get(), 4)->getText(), "verse");
    EXPECT_EQ (manager->findFirstMarker (song.get())->getMeasure(), 2);
    EXPECT_EQ (manager->findLastMarker (song.get())->getMeasure(), 4);

    manager->insertMeasure (song.get(), 1);
    EXPECT_EQ (manager->getMarker (song.get(), 3)->getText(), "verse");
    EXPECT_EQ (manager->getMarker (song.get(), 3)->getMeasure(), 3);

    std::vector<std::shared_ptr<Marker>> markers;
    manager->collectMarkers (song.get(), markers);
    EXPECT_EQ (markers.size(), 2u);

    EXPECT_TRUE (manager->setMarker (song.get(), 3, "", "", 0));
    EXPECT_FALSE (manager->removeMarker (song.get(), 3));
    manager->removeAllMarkers (song.get());
    EXPECT_FALSE (manager->hasMarkers (song.get()));
}

//==============================================================================
TEST_F (SongEdits, ANewSongHasEightMeasuresOneTrackAndOnePluginSet)
{
    addTrack (33);
    manager->initNewSong (song.get(), -1);

    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (tempos(), std::vector<int> (8, 120));
    ASSERT_EQ (song->countScoreTracks(), 1);
    EXPECT_EQ (track().getNumber(), 1);
    EXPECT_EQ (track().getInstrument(), 26);
    EXPECT_EQ (song->getPluginSets().size(), 1u);
    expectSound();
}

TEST_F (SongEdits, DefaultsRenumberTracksAndSetDrumClefs)
{
    addMeasures (3);
    addTrack();
    auto drums = addTrack (0);
    auto bass = addTrack (33);
    manager->removeTrack (song.get(), song->getScoreTracks().front());
    drums->getMeasures().front()->setClef (Measure::trebleClef);
    header (2).setSarnSet (4);
    song->addPluginSet (factory->createPluginSet());
    song->addPluginSet (factory->createPluginSet());

    manager->applySongDefaults (song.get(), false);

    EXPECT_EQ (drums->getNumber(), 1);
    EXPECT_EQ (bass->getNumber(), 2);
    EXPECT_EQ (song->getTrackByNumber (1), drums);
    EXPECT_EQ (song->getTrackByNumber (2), bass);
    EXPECT_EQ (song->getNextTrackNumber(), 3);
    EXPECT_EQ (drums->getMeasures().front()->getClef(), Measure::drumClef);
    EXPECT_FALSE (drums->isCollapsed());
    EXPECT_TRUE (bass->isCollapsed());
    EXPECT_EQ (header (2).getSarnSet(), 1);
}

TEST_F (SongEdits, TracksMoveWithinTheList)
{
    auto a = addTrack();
    auto b = addTrack();
    auto c = addTrack();

    EXPECT_FALSE (manager->moveTrackUp (song.get(), a));
    EXPECT_FALSE (manager->moveTrackDown (song.get(), c));
    EXPECT_TRUE (manager->moveTrackDown (song.get(), a));
    EXPECT_TRUE (manager->moveTrackUp (song.get(), c));
    EXPECT_EQ (song->getScoreTracks(), (SongManager::TrackList { b, c, a }));
}

//==============================================================================
TEST_F (SongEdits, AudioWithoutDataIsDetachedAndCollapsed)
{
    auto& audioTrack = *song->getAudioTracks().front();
    audioTrack.setCollapsed (false);

    EXPECT_TRUE (manager->fitToAudio (song.get(), 0, nullptr, 1));
    EXPECT_EQ (audioTrack.getAudioData(), nullptr);
    EXPECT_TRUE (audioTrack.isCollapsed());
    EXPECT_FALSE (manager->fitToAudio (song.get(), 1, nullptr, 1));
    EXPECT_FALSE (manager->fitToAudio (nullptr, 0, nullptr, 1));
}

TEST_F (SongEdits, FittedTempoFollowsTheBarsAndStaysInRange)
{
    struct Case
    {
        const char* name;
        double barSeconds;
        std::vector<int> tempos;
    };

    const Case cases[] =
    {
        { "bars of 1.5 s are 160 bpm", 1.5, { 160, 160, 160 } },
        { "bars of 100 s are held at 20 bpm", 100.0, { 20, 20, 20 } },
        { "bars of 0.06 s are held at 999 bpm, the next ones falling into that measure", 0.06, { 999 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditFixture f;
        f.addTrack();
        auto audio = std::make_shared<AnalysedAudio> (c.barSeconds * 3, 0.0, c.barSeconds, 3);

        EXPECT_TRUE (f.manager->fitToAudio (f.song.get(), 0, audio, 1));

        std::vector<int> result;

        for (auto& h : f.song->getMeasureHeaders())
            result.push_back (h->getTempoValue());

        EXPECT_EQ (result, c.tempos);
        EXPECT_EQ (f.song->getAudioTracks().front()->getAudioData(), audio);
        EXPECT_GT (audio->flushes, 0);
        f.expectSound();
    }
}

TEST_F (SongEdits, BarsTooShortToTimeAreNotFittedOnTheirOwn)
{
    addTrack();
    addMeasures (1);
    auto audio = std::make_shared<AnalysedAudio> (6.0, 0.0, 2.0, 3);
    auto positions = audio->getTimePositions();
    positions.bars.insert (positions.bars.begin() + 1, { 4, 1, 2.0, 0.01 });
    positions.bars[2].start = 2.01;
    positions.bars[2].duration = 1.99;
    audio->setTimePositions (positions);

    EXPECT_TRUE (manager->fitToAudio (song.get(), 0, audio, 1));
    EXPECT_EQ (tempos(), (std::vector<int> { 120, 120, 120 }));

    EditFixture onlyShort;
    onlyShort.addTrack();
    onlyShort.addMeasures (1);
    auto slivers = std::make_shared<AnalysedAudio> (4.5, 0.0, 0.01, 5);
    EXPECT_TRUE (onlyShort.manager->fitToAudio (onlyShort.song.get(), 0, slivers, 1));
    EXPECT_EQ (onlyShort.song->countMeasureHeaders(), 3);
    EXPECT_EQ (onlyShort.song->getMeasureHeader (0)->getTempoValue(), 120);
}

TEST_F (SongEdits, MeasuresAppendedForAudioAreCapped)
{
    addTrack();
    addMeasures (1);
    auto endless = std::make_shared<AnalysedAudio> (1.0e12, 0.0, 2.0, 0);

    EXPECT_TRUE (manager->fitToAudio (song.get(), 0, endless, 0));
    EXPECT_EQ (song->countMeasureHeaders(), SongManager::maxMeasures);
}

TEST_F (SongEdits, ABackingTrackLengthensTheSong)
{
    addTrack();
    addMeasures (10);
    auto audio = std::make_shared<AnalysedAudio> (30.0, 0.0, 2.0, 0);

    auto track = manager->addBackingTrack (song.get(), -1, audio, 0);

    ASSERT_NE (track, nullptr);
    EXPECT_EQ (song->countScoreTracks(), 2);
    EXPECT_EQ (song->getScoreTracks().back(), track);
    EXPECT_EQ (song->countMeasureHeaders(), 15);
    expectSound();

    EditFixture analysed;
    analysed.addTrack();
    analysed.addMeasures (2);
    auto bars = std::make_shared<AnalysedAudio> (4.0, 0.0, 1.5, 2);
    EXPECT_EQ (analysed.manager->addAudioTrack (analysed.song.get(), 0, bars, 160), analysed.song->getScoreTracks().front());
    EXPECT_EQ (analysed.song->getMeasureHeader (0)->getTempoValue(), 120);

    analysed.manager->addBackingTrack (analysed.song.get(), 0, bars, 90);
    EXPECT_EQ (analysed.song->getMeasureHeader (1)->getTempoValue(), 90);
}

TEST_F (SongEdits, ASongWithoutMeasuresGetsItsFirstFromTheAnalysis)
{
    addTrack();
    auto audio = std::make_shared<AnalysedAudio> (1.0, 0.0, 1.0, 1, 3);

    manager->addBackingTrack (song.get(), 0, audio, 0);

    ASSERT_GE (song->countMeasureHeaders(), 1);
    EXPECT_EQ (header (1).getNumerator(), 3);
    expectSound();
}
