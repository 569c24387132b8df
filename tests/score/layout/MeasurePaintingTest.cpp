#include "LayoutTestHost.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/InstrString.h"
#include "score/model/NoteEffect.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"

using namespace pvl;
using namespace pvl::test;

namespace
{
    /** Lays out and paints the whole song in one strip. */
    template <typename LayoutType = LayoutLinear>
    std::unique_ptr<LayoutType> paintSong (LayoutFixture& f, RecordingPainter& painter,
                                           int flags = LayoutBase::notationFlag | LayoutBase::tablatureFlag)
    {
        auto layout = f.makeLayout<LayoutType> (flags);
        layout->layoutAllMeasures();
        const juce::Rectangle<int> view (0, 0, 5000, 3000);
        layout->layoutTracksResolved (painter, view, 0, 0, view);
        return layout;
    }

    int countTexts (const RecordingPainter& painter, const juce::String& text)
    {
        int n = 0;
        for (auto& t : painter.texts)
            n += t.text == text ? 1 : 0;
        return n;
    }
}

//==============================================================================
TEST (MeasurePainting, RepeatCountAboveTheCloseRepeat)
{
    for (auto [count, text] : std::vector<std::pair<int, juce::String>> { { 2, "3x" }, { 1, "" }, { 3, "4x" } })
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (2);
        f.song->getMeasureHeaders()[0]->setCloseRepeat (count);

        RecordingPainter painter;
        paintSong (f, painter);

        if (text.isNotEmpty())
        {
            EXPECT_EQ (countTexts (painter, text), 1) << count;   // once, over the notation staff only
        }
        EXPECT_FALSE (painter.hasText ("2x"));
    }
}

TEST (MeasurePainting, AlternateEndingsNumberThenContinue)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (3);
    f.song->getMeasureHeaders()[1]->setAlternateEndings (0x3);
    f.song->getMeasureHeaders()[2]->setAlternateEndings (0x3);

    RecordingPainter painter;
    auto layout = paintSong (f, painter);

    EXPECT_EQ (countTexts (painter, "1. 2."), 1);
    EXPECT_EQ (MeasureImpl::getEndingText (0x5), "1. 3.");

    // Measure 3 continues the bracket line from its left edge.
    auto* m3 = f.measure (3);
    const auto lineTop = (float) (m3->y + m3->getRowTop (SpacingTrack::endingLane));
    bool continuing = false;
    for (auto& r : painter.fills)
        continuing |= r.x == (float) m3->x && r.y == lineTop && r.w == (float) m3->width;
    EXPECT_TRUE (continuing);
}

TEST (MeasurePainting, StrokeArrowHeadFollowsTheDirection)
{
    for (int direction : { 1, -1 })
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (1);
        auto* beat = f.addBeat (f.measure (1), 0, whole(), { { 0, 1 }, { 0, 6 } });
        beat->getStroke().setDirection (direction);

        RecordingPainter painter;
        auto layout = paintSong (f, painter, LayoutBase::tablatureFlag);

        // The head's base is a moveTo 7 size units from the end it points to.
        auto* m = f.measure (1);
        const auto top = (float) (m->y + m->getRowTop (SpacingTrack::tab));
        const auto t = 10.0f;
        const auto y1 = top + t / 2, y2 = top + (float) f.track().getTablatureHeight() - t / 2;
        const auto ax = (float) (m->x + layout->px (15.0f) + beat->x) - 5.0f - 2.0f;

        bool found = false;
        for (auto& p : painter.points)
            if (std::abs (p.x - (ax - 2.5f)) < 0.01f)
                found |= std::abs (p.y - (direction == 1 ? y2 - 7.0f : y1 + 7.0f)) < 0.01f;
        EXPECT_TRUE (found) << direction;
    }
}

TEST (MeasurePainting, KeySignatureCancelsThenSigns)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    f.measure (1)->setKeySignature (9);
    f.measure (2)->setKeySignature (7);
    RecordingPainter painter;
    paintSong (f, painter);

    // Two flats cancelled (B, E), then F# C# G# D# A# E# B# at F5 C5 G5 D5 A4 E5 B4.
    std::vector<std::pair<int, int>> expected { { 1, 5 }, { 1, 2 }, { 2, 1 }, { 2, 4 }, { 2, 0 }, { 2, 3 }, { 2, 6 }, { 2, 2 }, { 2, 5 } };
    std::vector<std::pair<int, int>> actual;
    for (auto& sign : f.measure (2)->getKeySignatureSigns())
        actual.emplace_back (sign.kind, sign.position);
    EXPECT_EQ (actual, expected);

    struct Case { int key, clef; size_t count; };
    for (auto c : { Case { 15, 1, 0 }, Case { 3, 9, 0 }, Case { 3, 5, 0 }, Case { 3 | 0x10, 2, 3 } })
    {
        f.measure (1)->setKeySignature (0);
        f.measure (2)->setKeySignature (c.key);
        f.measure (2)->setClef (c.clef);
        EXPECT_EQ (f.measure (2)->getKeySignatureSigns().size(), c.count) << c.key << " " << c.clef;
    }
}

TEST (MeasurePainting, PalmMuteRunDrawsOneLabelPerMeasureRun)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    std::vector<BeatImpl*> beats;
    for (int i = 0; i < 3; ++i)
        beats.push_back (f.addBeat (f.measure (1), i * 960, quarter(), { { 0, 1 } }));
    beats.push_back (f.addBeat (f.measure (2), 0, quarter(), { { 0, 1 } }));
    for (auto* b : beats)
        b->getVoice()->getNotes()[0]->getEffect().setPalmMute (true);

    RecordingPainter painter;
    auto layout = paintSong (f, painter, LayoutBase::tablatureFlag);

    std::vector<float> labelX;
    for (auto& t : painter.texts)
        if (t.text == "P.M")
            labelX.push_back (t.x);

    ASSERT_EQ (labelX.size(), 2u);
    auto* m1 = f.measure (1);
    const auto firstX = m1->x + layout->px (15.0f) + beats[0]->x;
    EXPECT_EQ ((int) labelX[0], (int) ((float) firstX - 0.3f * (float) beats[2]->width));
    EXPECT_EQ ((int) labelX[1], f.measure (2)->x + layout->px (15.0f) + beats[3]->x);
}

TEST (MeasurePainting, LedgerLinesBelowTheStaff)
{
    struct Case { int midi; int lines; };
    for (auto c : { Case { 60, 1 }, Case { 62, 0 }, Case { 57, 2 }, Case { 64, 0 } })
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (1);
        // String 5 is tuned to 45 in the default guitar tuning.
        f.addBeat (f.measure (1), 0, whole(), { { c.midi - 45, 5 } });

        RecordingPainter painter;
        auto layout = paintSong (f, painter, LayoutBase::notationFlag);
        auto* m = f.measure (1);
        auto* beat = dynamic_cast<BeatImpl*> (m->getBeats()[0].get());
        const auto xm = (float) (m->x + layout->px (15.0f) + beat->x);

        int n = 0;
        for (auto& line : painter.lines)
            n += line.x1 == xm - 4.0f && line.x2 == xm + 12.0f ? 1 : 0;
        EXPECT_EQ (n, 2 * c.lines) << c.midi;      // drawn for the lowest and the highest note
    }
}

namespace
{
    /** A host whose styles cache measures as images. */
    struct CachingFixture : public LayoutFixture
    {
        void fillLayoutStyles (LayoutStyles& styles) override
        {
            LayoutFixture::fillLayoutStyles (styles);
            styles.switchA = true;
        }
    };
}

TEST (MeasurePainting, CachedMeasureFillsLandAtTheMeasure)
{
    CachingFixture f;
    f.addTrack();
    f.addMeasures (3);
    f.selected = f.measure (2);

    juce::Image image (juce::Image::ARGB, 2000, 600, true);
    struct ImageRecorder : public RecordingPainter
    {
        explicit ImageRecorder (juce::Image& target) : RecordingPainter(), inner (target) {}
        std::shared_ptr<GraphicImage> createImage (int w, int h, juce::Colour c, bool t) override { return inner.createImage (w, h, c, t); }
        GraphicsPainter inner;
    } painter (image);

    auto layout = f.makeLayout<LayoutLinear> (LayoutBase::tablatureFlag);
    ASSERT_TRUE (layout->usesImageCache());
    layout->layoutAllMeasures();
    const juce::Rectangle<int> view (0, 0, 2000, 600);
    layout->layoutTracks (painter, view, 0, 0, view);

    auto* m = f.measure (2);
    const auto selectedColour = layout->getResources().getColour (2);
    std::vector<RecordingPainter::Rect> selectedFills;
    for (size_t i = 0; i < painter.fills.size(); ++i)
        if (painter.fillColours[i] == selectedColour)
            selectedFills.push_back (painter.fills[i]);

    ASSERT_EQ (selectedFills.size(), 1u);
    EXPECT_EQ (selectedFills[0].x, (float) m->x);
    EXPECT_EQ (selectedFills[0].y, (float) m->y);
    EXPECT_TRUE (m->imageValid);
    EXPECT_FALSE (m->needsRepaint());

    // Nothing changed: the next paint blits the images and draws no body fills.
    painter.fills.clear();
    painter.fillColours.clear();
    layout->layoutTracks (painter, view, 0, 0, view);
    for (auto& colour : painter.fillColours)
        EXPECT_NE (colour, selectedColour);
}

//==============================================================================
TEST (MeasurePainting, HostileSongsLayOutAndPaintInEveryKind)
{
    LayoutFixture f;
    f.options.colourCodedTabs = true;
    f.addTrack();
    auto wide = f.addTrack();
    f.addMeasures (3);

    // Ten strings on the second track.
    wide->clearStrings();
    for (int i = 1; i <= 10; ++i)
    {
        auto s = f.factory->createInstrString();
        s->setNumber (i);
        s->setTuning (70 - 5 * i);
        wide->addString (s);
    }

    auto* m1 = f.measure (1);
    auto* hostile = f.addBeat (m1, 0, quarter(), { { 3, 12 }, { -5, 6 }, { 2, 1 } });   // string 12 on six strings, fret -5
    for (auto& note : hostile->getVoice()->getNotes())
    {
        auto tremolo = std::make_shared<EffectTremoloPicking>();
        tremolo->getDuration().setValue (64);
        note->getEffect().setTremoloPicking (tremolo);
        note->getEffect().setStaccato (true);
    }
    f.entryVoice = hostile->getVoice();
    f.entryPitch = 500;                                                     // a preview pitch beyond MIDI
    f.addBeat (m1, 960, Duration (0), { { 1, 2 } });                        // a zero-length beat
    f.addBeat (m1, 960, eighth(), { { 200, 1 } }, true);
    m1->setKeySignature (15);
    f.measure (2)->setClef (9);
    f.measure (2)->setKeySignature (-3);
    f.addBeat (f.measure (2), 0, triplet (8), { { 0, 6 } });
    f.addBeat (f.measure (3), 0, whole(), { { 0, 10 }, { 5, 1 } });
    f.addBeat (f.measure (1, 1), 0, whole(), { { 1, 10 }, { 2, 9 }, { 3, 11 } });

    const int flagSets[] = { LayoutBase::notationFlag, LayoutBase::tablatureFlag,
                             LayoutBase::notationFlag | LayoutBase::tablatureFlag | LayoutBase::chordNamesFlag | LayoutBase::chordDiagramsFlag,
                             LayoutBase::multitrackFlag | LayoutBase::notationFlag | LayoutBase::tablatureFlag };

    for (auto flags : flagSets)
    {
        for (int kind = 1; kind <= 3; ++kind)
        {
            std::unique_ptr<LayoutBase> layout;
            f.prerendered = kind == 2;
            if (kind == 1)      layout = f.makeLayout<LayoutVertical> (flags, 2.0f);
            else if (kind == 2) layout = f.makeLayout<LayoutHorizontal> (flags, 2.0f);
            else                layout = f.makeLayout<LayoutLinear> (flags, 2.0f);

            layout->layoutAllMeasures();
            juce::Image image (juce::Image::ARGB, 800, 600, true);
            GraphicsPainter painter (image);
            const juce::Rectangle<int> view (0, 0, 800, 600);
            layout->layoutTracksResolved (painter, view, 0, 0, view);
            EXPECT_GT (layout->getContentHeight(), 0) << "kind " << kind << " flags " << flags;
        }
    }
}

TEST (MeasurePainting, TempoMarksWhereTheTempoChanges)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (3);
    f.song->getMeasureHeaders()[1]->getTempo().setValue (90);
    f.song->getMeasureHeaders()[2]->getTempo().setValue (90);

    RecordingPainter painter;
    paintSong (f, painter);
    EXPECT_EQ (countTexts (painter, " = 120"), 1);
    EXPECT_EQ (countTexts (painter, " = 90"), 1);
}

TEST (MeasurePainting, CaretHighlightsTheSelectedMeasureOrBeat)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (2);
    auto* beat = f.addBeat (f.measure (2), 960, quarter(), { { 0, 1 } });
    RecordingPainter painter;
    auto layout = paintSong (f, painter);
    auto* m = f.measure (2);
    const auto caretColour = layout->getResources().getColour (9);

    auto caretFills = [&]
    {
        std::vector<RecordingPainter::Rect> result;
        for (size_t i = 0; i < painter.fills.size(); ++i)
            if (painter.fillColours[i] == caretColour)
                result.push_back (painter.fills[i]);
        return result;
    };

    painter.fills.clear();
    painter.fillColours.clear();
    m->drawCaret (*layout, painter, beat, false);
    EXPECT_TRUE (caretFills().empty());                     // not the selected measure

    f.selected = m;
    m->drawCaret (*layout, painter, beat, true);
    ASSERT_EQ (caretFills().size(), 1u);
    EXPECT_EQ (caretFills()[0].x, (float) m->x + 2);

    painter.fills.clear();
    painter.fillColours.clear();
    m->drawCaret (*layout, painter, beat, false);
    ASSERT_EQ (caretFills().size(), 1u);
    EXPECT_EQ (caretFills()[0].x, (float) (m->x + 15 + beat->x) - 6.0f);
}

TEST (MeasurePainting, SlideRisesTowardsAHigherFret)
{
    for (auto [targetFret, rising] : std::vector<std::pair<int, bool>> { { 7, true }, { 2, false } })
    {
        LayoutFixture f;
        f.addTrack();
        f.addMeasures (1);
        auto* a = f.addBeat (f.measure (1), 0, half(), { { 5, 3 } });
        f.addBeat (f.measure (1), 1920, half(), { { targetFret, 3 } });
        a->getVoice()->getNotes()[0]->getEffect().setSlide (true);

        RecordingPainter painter;
        auto layout = paintSong (f, painter, LayoutBase::tablatureFlag);
        auto* m = f.measure (1);
        const auto ex = (float) (m->x + layout->px (15.0f) + a->x + 2);

        bool found = false;
        for (auto& line : painter.lines)
            if (line.x1 == ex + 6.0f && line.y1 != line.y2)
                found |= (line.y2 < line.y1) == rising;
        EXPECT_TRUE (found) << targetFret;
    }
}
