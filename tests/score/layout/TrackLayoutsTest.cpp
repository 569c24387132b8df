#include "LayoutTestHost.h"
#include "score/model/Velocities.h"

using namespace pvl;
using namespace pvl::test;

namespace
{
    /** A one-track song of the given measure widths, laid out, with the widths then forced. */
    struct WidthsSong : public LayoutFixture
    {
        explicit WidthsSong (const std::vector<int>& widths, int flags = LayoutBase::notationFlag | LayoutBase::tablatureFlag)
        {
            addTrack();
            addMeasures ((int) widths.size());
            layout = makeLayout<LayoutVertical> (flags);
            layout->layoutAllMeasures();
            for (size_t i = 0; i < widths.size(); ++i)
                measure ((int) i + 1)->width = widths[i];
        }

        void run (int viewWidth)
        {
            RecordingPainter painter;
            run (viewWidth, painter);
        }

        void run (int viewWidth, RecordingPainter& painter)
        {
            const juce::Rectangle<int> view (0, 0, viewWidth, 5000);
            layout->layoutTracks (painter, view, 0, 0, view);
        }

        std::unique_ptr<LayoutVertical> layout;
    };
}

//==============================================================================
TEST (LayoutVertical, WrapsMeasuresIntoJustifiedLines)
{
    // View 430: left margin 20 and right margin 10 leave 400.
    struct Case
    {
        std::vector<int> widths;
        std::vector<bool> startsLine;
        std::vector<int> stretch;
    };
    const Case cases[] = {
        // 100 + 300 reaches 400 exactly: 300 starts a new line; 500 stands alone with a negative stretch.
        { { 100, 300, 150, 500, 50 }, { true, true, true, true, true }, { 300, 100, 250, -100, 0 } },
        // A full line of three shares its 10 pixels (3 each); the last line is never stretched.
        { { 120, 130, 140, 200, 10 }, { true, false, false, true, false }, { 3, 3, 3, 0, 0 } },
    };

    for (auto& c : cases)
    {
        WidthsSong song (c.widths);
        song.run (430);
        EXPECT_EQ (song.layout->getAvailableWidth(), 400);

        for (size_t i = 0; i < c.widths.size(); ++i)
        {
            auto* m = song.measure ((int) i + 1);
            EXPECT_EQ (m->startsLine, c.startsLine[i]) << "measure " << i + 1;
            EXPECT_EQ (m->stretch, c.stretch[i]) << "measure " << i + 1;

            // A full line ends at the available width, short of it by less than one pixel per measure.
            if (c.stretch[i] > 0 && (i + 1 == c.widths.size() || c.startsLine[i + 1]))
            {
                const auto end = m->x + m->width + m->stretch;
                EXPECT_LE (end, 20 + 400);
                EXPECT_GT (end, 20 + 400 - (int) c.widths.size());
            }
        }
    }
}

TEST (LayoutVertical, EveryLineOpensWithABraceOrTheFirstWithAThickLine)
{
    // Three measures too wide to share a line: three lines.
    const std::vector<int> widths { 100, 300, 150 };

    WidthsSong both (widths);
    RecordingPainter painter;
    both.run (430, painter);

    for (int n = 1; n <= 3; ++n)
    {
        auto* m = both.measure (n);
        ASSERT_TRUE (m->startsLine);
        const auto staffTop = (float) (m->y + m->getRowTop (SpacingTrack::staff));

        // The outline starts 5 px left of the measure, 14 px over the staff.
        int starts = 0;
        for (auto& p : painter.points)
            starts += p.x == (float) m->x - 5 && p.y == staffTop - 14 ? 1 : 0;
        EXPECT_EQ (starts, 1) << "measure " << n;
    }

    // One staff shown: only the song's first measure gets the thick line, 3 px wide and 4 px left.
    for (int flags : { LayoutBase::notationFlag, LayoutBase::tablatureFlag })
    {
        WidthsSong single (widths, flags);
        RecordingPainter lines;
        single.run (430, lines);

        int thick = 0;
        for (int n = 1; n <= 3; ++n)
        {
            auto* m = single.measure (n);
            const auto top = (float) (m->y + m->getRowTop (flags == LayoutBase::notationFlag ? SpacingTrack::staff : SpacingTrack::tab));
            for (auto& r : lines.fills)
                thick += r.x == (float) m->x - 4 && r.y == top && r.w == 3.0f ? n : 0;
        }
        EXPECT_EQ (thick, 1) << flags;
        for (auto& p : lines.points)
            EXPECT_FALSE (p.x == (float) single.measure (1)->x - 5 && p.y < (float) single.measure (1)->y + 20) << "no brace";
    }
}

TEST (LayoutVertical, LinesStackTheTracksAndGrowTheContent)
{
    LayoutFixture f;
    f.addTrack();
    f.addTrack();
    f.addMeasures (6);
    auto layout = f.makeLayout<LayoutVertical> (LayoutBase::notationFlag | LayoutBase::tablatureFlag);
    layout->layoutAllMeasures();

    RecordingPainter painter;
    const juce::Rectangle<int> view (0, 0, 600, 5000);
    layout->layoutTracks (painter, view, 0, 0, view);

    auto& placements = layout->getTrackPlacements();
    ASSERT_GE (placements.size(), 2u);
    EXPECT_EQ (placements[0].trackNumber, f.track (0).getNumber());
    EXPECT_EQ (placements[1].trackNumber, f.track (1).getNumber());
    EXPECT_EQ (placements[1].top, placements[0].top + placements[0].height + layout->trackGap);
    EXPECT_GT (layout->getContentHeight(), placements.back().top);
    EXPECT_EQ (f.measure (1, 0)->x, f.measure (1, 1)->x);
}

TEST (LayoutLinear, CollapsedTrackTakesNoGap)
{
    LayoutFixture f;
    f.addTrack();
    f.addTrack();
    f.addMeasures (2);
    f.track (1).setCollapsed (true);
    ASSERT_TRUE (f.track (1).isCollapsed());

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::multitrackFlag | LayoutBase::tablatureFlag);
    layout->layoutAllMeasures();
    RecordingPainter painter;
    const juce::Rectangle<int> view (0, 0, 2000, 2000);
    layout->layoutTracks (painter, view, 0, 0, view);

    auto& p = layout->getTrackPlacements();
    ASSERT_EQ (p.size(), 2u);
    EXPECT_EQ (layout->trackGap, 20);
    EXPECT_EQ (p[0].top, 10);                                    // half the gap above the expanded track
    EXPECT_EQ (p[1].top, p[0].top + p[0].height + 10);           // the collapsed track starts right after
    EXPECT_EQ (p[1].height, juce::jmax (f.track (1).getCollapsedHeight(), f.track (1).getExpandedHeight()));
    EXPECT_EQ (layout->getContentHeight(), p[0].height + 20 + p[1].height);
    EXPECT_EQ (f.measure (1, 1)->width, 20 + f.measure (1, 1)->getPrefixWidth (*layout) + 30);
}

TEST (LayoutStrips, PaintOnlyMeasuresNearTheView)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (8);
    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::tablatureFlag);
    layout->layoutAllMeasures();
    for (int n = 1; n <= 8; ++n)
        f.measure (n)->width = 200;

    RecordingPainter painter;
    const juce::Rectangle<int> view (0, 0, 500, 1000);
    layout->layoutTracks (painter, view, 0, 0, view);

    // Measure n starts at 20 + 200 (n - 1); painted while x < 500 + 200 + 100.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (f.measure (n)->offScreen, 20 + 200 * (n - 1) >= 800) << n;

    EXPECT_EQ (layout->getContentWidth(), 20 + 8 * 200 + 20);
}

TEST (LayoutHorizontal, StaffLinesRunToTheViewsEdge)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    auto layout = f.makeLayout<LayoutHorizontal> (LayoutBase::notationFlag | LayoutBase::tablatureFlag);
    layout->layoutAllMeasures();

    RecordingPainter painter;
    const juce::Rectangle<int> view (0, 0, 3000, 2000);
    layout->layoutTracks (painter, view, 0, 0, view);

    int reaching = 0;
    for (auto& line : painter.lines)
        if (line.y1 == line.y2 && line.x2 == 3000 + 2)
            ++reaching;

    EXPECT_EQ (reaching, 5 + f.track().getNumStrings());
    EXPECT_EQ (layout->getKind(), LayoutBase::horizontalKind);
}

//==============================================================================
TEST (LayoutPass, TiesAndDynamicsAcrossMeasures)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    auto* a = f.addBeat (f.measure (1), 0, whole(), { { 5, 1 }, { 3, 2 } });
    auto* b = f.addBeat (f.measure (2), 0, quarter(), { { 5, 1 }, { 4, 2 } }, true);
    auto* rest = f.addBeat (f.measure (2), 960, quarter());
    auto* c = f.addBeat (f.measure (2), 1920, quarter(), { { 5, 1 } });
    auto* d = f.addBeat (f.measure (2), 2880, quarter(), { { 5, 1 } });
    d->getVoice()->setVelocity (Velocities::defaultVelocity + 16);

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();
    layout->resolveTiesAndDynamics();

    auto noteOf = [] (Beat* beat, int string)
    {
        for (auto& n : beat->getVoice()->getNotes())
            if (n->getString() == string)
                return dynamic_cast<NoteImpl*> (n.get());
        return (NoteImpl*) nullptr;
    };

    EXPECT_EQ (noteOf (b, 1)->tieOrigin, noteOf (a, 1));
    EXPECT_EQ (noteOf (b, 2)->tieOrigin, nullptr);            // another fret: no tie origin
    EXPECT_EQ (f.measure (1)->nextTied, f.measure (2));
    EXPECT_EQ (f.measure (2)->previousTied, f.measure (1));

    auto shown = [] (Beat* beat) { return dynamic_cast<VoiceImpl*> (beat->getVoice())->shownDynamics; };
    EXPECT_EQ (shown (a), Velocities::defaultVelocity);
    EXPECT_EQ (shown (b), -1);
    EXPECT_EQ (shown (rest), -1);
    EXPECT_EQ (shown (c), -1);                                // a rest does not reset the last mark
    EXPECT_EQ (shown (d), Velocities::defaultVelocity + 16);
    EXPECT_TRUE (layout->areTiesResolved());

    layout->layoutMeasure (-1);
    layout->layoutMeasure (2);                                // out of range: nothing happens
    layout->layoutMeasureByNumber (99);
}

namespace
{
    /** Everything the layout wrote into one track's objects, as text. */
    std::string snapshot (LayoutFixture& f)
    {
        std::string text;
        for (auto& measurePtr : f.track().getMeasures())
        {
            auto* m = dynamic_cast<MeasureImpl*> (measurePtr.get());
            text += "M" + std::to_string (m->x) + "," + std::to_string (m->y) + "," + std::to_string (m->width) + ","
                  + std::to_string (m->minimumContentWidth) + "," + std::to_string (m->lowestY) + ","
                  + std::to_string (m->highestY) + "," + std::to_string (m->contentFlags) + ","
                  + std::to_string (m->beamGroups.size()) + "," + std::to_string (m->tupletGroups.size()) + ";";

            for (auto& beatPtr : m->getBeats())
            {
                auto* beat = dynamic_cast<BeatImpl*> (beatPtr.get());
                auto* voice = dynamic_cast<VoiceImpl*> (beat->getVoice());
                text += " B" + std::to_string (beat->x) + "," + std::to_string (beat->width) + ","
                      + std::to_string (beat->getAnnotationFlags()) + "," + std::to_string (voice->shownDynamics) + ","
                      + std::to_string (voice->beamRole) + "," + std::to_string (voice->stemTop) + "," + std::to_string (voice->stemBottom);

                for (auto& notePtr : voice->getNotes())
                {
                    auto* note = dynamic_cast<NoteImpl*> (notePtr.get());
                    text += " N" + std::to_string (note->staffY) + "," + std::to_string (note->accidental) + ","
                          + std::to_string (note->tabY) + "," + (note->tieOrigin != nullptr ? "t" : "-");
                }
            }
            text += "\n";
        }
        return text;
    }
}

TEST (LayoutPass, RelayingOutOneIndexMatchesAFullPass)
{
    juce::Random random (29);

    for (int round = 0; round < 20; ++round)
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (3);
        for (int n = 1; n <= 3; ++n)
            for (int i = 0; i < 4; ++i)
                f.addBeat (f.measure (n), i * 960, quarter(), { { random.nextInt (12), 1 + random.nextInt (6) } });

        auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag | LayoutBase::tablatureFlag);
        layout->layoutAllMeasures();
        layout->resolveTiesAndDynamics();

        // Random note and beat edits inside measure 2.
        auto* m = f.measure (2);
        for (int edit = 0; edit < 6; ++edit)
        {
            auto& beats = m->getBeats();
            auto beat = beats[(size_t) random.nextInt ((int) beats.size())];
            auto* voice = beat->getVoice();

            switch (random.nextInt (5))
            {
                case 0:
                    if (voice->getNumNotes() > 0)
                        voice->getNotes()[0]->setFret (random.nextInt (15));
                    break;
                case 1:
                    if (voice->getNumNotes() > 0)
                        voice->getNotes()[0]->setTied (! voice->getNotes()[0]->isTied());
                    break;
                case 2:
                {
                    auto note = f.factory->createNote();
                    note->setFret (random.nextInt (10));
                    note->setString (1 + random.nextInt (6));
                    voice->addNote (note);
                    voice->setEmpty (false);
                    break;
                }
                case 3:
                    voice->setVelocity (Velocities::snapToDynamic (random.nextInt (128)));
                    break;
                default:
                    beat->setDuration (random.nextBool() ? eighth() : quarter());
                    break;
            }
        }

        layout->layoutMeasure (1);
        layout->resolveTiesAndDynamics();
        RecordingPainter painter;
        const juce::Rectangle<int> view (0, 0, 4000, 2000);
        layout->layoutTracks (painter, view, 0, 0, view);
        const auto incremental = snapshot (f);

        layout->layoutAllMeasures();
        layout->resolveTiesAndDynamics();
        layout->layoutTracks (painter, view, 0, 0, view);
        EXPECT_EQ (incremental, snapshot (f)) << "round " << round;
    }
}

TEST (LayoutPass, PaintingAMeasurePaintsItsTiedNeighbours)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (3);
    f.addBeat (f.measure (1), 0, whole(), { { 5, 1 } });
    f.addBeat (f.measure (2), 0, whole(), { { 5, 1 } }, true);
    f.addBeat (f.measure (3), 0, whole(), { { 7, 1 } });

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::notationFlag);
    layout->layoutAllMeasures();
    RecordingPainter painter;
    const juce::Rectangle<int> view (0, 0, 3000, 1000);
    layout->layoutTracksResolved (painter, view, 0, 0, view);

    for (int n = 1; n <= 3; ++n)
        f.measure (n)->paintedWidth = 0;

    layout->paintMeasureWithTies (painter, *f.measure (2), nullptr);
    EXPECT_GT (f.measure (1)->paintedWidth, 0);
    EXPECT_GT (f.measure (2)->paintedWidth, 0);
    EXPECT_EQ (f.measure (3)->paintedWidth, 0);
}
