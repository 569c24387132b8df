#include "LayoutTestHost.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/NoteEffect.h"
#include "score/model/PercussionLabels.h"

using namespace pvl;
using namespace pvl::test;

namespace
{
    /** A one-bar, one-track song whose first beat holds the notes {fret, string}. */
    struct OneBeat
    {
        explicit OneBeat (const Duration& duration, const std::vector<FretString>& notes, int instrument = -1)
        {
            f.addTrack (instrument);
            f.addMeasures (1);
            beat = f.addBeat (f.measure (1), 0, duration, notes);
        }

        NoteImpl& note (int index = 0)      { return *dynamic_cast<NoteImpl*> (beat->getVoice()->getNotes()[(size_t) index].get()); }
        VoiceImpl& voice()                  { return *dynamic_cast<VoiceImpl*> (beat->getVoice()); }

        /** Lays out and paints the song in one strip. */
        std::unique_ptr<LayoutLinear> paint (RecordingPainter& painter, int flags)
        {
            auto layout = f.makeLayout<LayoutLinear> (flags);
            layout->layoutAllMeasures();
            const juce::Rectangle<int> view (0, 0, 3000, 2000);
            layout->layoutTracksResolved (painter, view, 0, 0, view);
            return layout;
        }

        /** The left edge of the beat's heads and the staff's top, in the view. */
        float headX (LayoutBase& layout)    { auto* m = f.measure (1); return (float) (m->x + layout.px (15.0f) + beat->x + beat->getStretchShare()); }
        int staffTop()                      { auto* m = f.measure (1); return m->y + m->getRowTop (SpacingTrack::staff); }
        int tabTop()                        { auto* m = f.measure (1); return m->y + m->getRowTop (SpacingTrack::tab); }

        LayoutFixture f;
        BeatImpl* beat = nullptr;
    };

    /** The short rising strokes of tremolo picking: dx across, dy up. */
    std::vector<RecordingPainter::Line> slashes (const RecordingPainter& painter, float dx, float dy)
    {
        std::vector<RecordingPainter::Line> found;
        for (auto& l : painter.lines)
            if (l.x2 - l.x1 == dx && l.y1 - l.y2 == dy)
                found.push_back (l);
        return found;
    }

    void setTremolo (NoteImpl& note, int value)
    {
        auto tremolo = std::make_shared<EffectTremoloPicking>();
        tremolo->getDuration().setValue (value);
        note.getEffect().setTremoloPicking (tremolo);
    }
}

//==============================================================================
TEST (NotePainting, TremoloPickingSlashesByValue)
{
    for (auto [value, count] : std::vector<std::pair<int, int>> { { 8, 1 }, { 16, 2 }, { 32, 3 }, { 4, 0 } })
    {
        // A3 under the middle line: the stem goes up, the slashes sit above the head, 4 px apart.
        OneBeat b (quarter(), { { 2, 3 } });
        setTremolo (b.note(), value);

        RecordingPainter notation;
        auto layout = b.paint (notation, LayoutBase::notationFlag);
        ASSERT_EQ (b.voice().beatGroup->getDirection(), 1);
        auto strokes = slashes (notation, 7.0f, 2.0f);
        ASSERT_EQ ((int) strokes.size(), count) << value;

        const auto L = (float) layout->px ((float) layout->staffLineSpacing);
        const auto sx = b.headX (*layout) + layout->getCaretWidth();
        const auto headTop = (float) (b.staffTop() + b.note().getHeadTop (*layout));
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (strokes[(size_t) i].x1, sx - 3);
            EXPECT_EQ (strokes[(size_t) i].y1, headTop - (6 + L) - 4.0f * (float) i + 1) << value << " " << i;
        }

        // Tablature only: the same count under the staff, 4 px apart, from 1.5 spacings below it.
        RecordingPainter tab;
        layout = b.paint (tab, LayoutBase::tablatureFlag);
        strokes = slashes (tab, 7.0f, -2.0f);
        ASSERT_EQ ((int) strokes.size(), count) << value;
        const auto T = (float) layout->px ((float) layout->tabLineSpacing);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (strokes[(size_t) i].y2, (float) (b.tabTop() + b.f.track().getTablatureHeight()) + 1.5f * T + 1 + 4.0f * (float) i);
    }
}

TEST (NotePainting, StaccatoDotOnTheHeadSideOfTheGroup)
{
    struct Case { FretString note; int direction; };
    // E2 far below the staff takes an up stem, the dot goes under it; E5 takes a down stem, the dot goes over it.
    for (auto [fs, direction] : { Case { { 0, 6 }, 1 }, Case { { 12, 1 }, -1 } })
    {
        OneBeat b (quarter(), { fs });
        b.note().getEffect().setStaccato (true);

        RecordingPainter painter;
        auto layout = b.paint (painter, LayoutBase::notationFlag);
        ASSERT_EQ (b.voice().beatGroup->getDirection(), direction);

        const auto L = (float) layout->px ((float) layout->staffLineSpacing);
        const auto headTop = (float) (b.staffTop() + b.note().getHeadTop (*layout));
        const auto centre = direction == 1 ? headTop + 2.2f + L : headTop - 2.2f;
        const auto left = b.headX (*layout) + layout->getCaretWidth() / 2 - 1.5f;

        bool found = false;
        for (auto& e : painter.ellipses)
            found |= e.w == 3.0f && e.x == left && std::abs (e.y + 1.5f - centre) < 0.01f;
        EXPECT_TRUE (found) << direction;
    }
}

TEST (NotePainting, EveryHeadOfADottedChordGetsItsDot)
{
    OneBeat b (dotted (4), { { 0, 1 }, { 0, 3 }, { 0, 5 } });

    RecordingPainter painter;
    auto layout = b.paint (painter, LayoutBase::notationFlag);
    const auto L = (float) layout->px ((float) layout->staffLineSpacing);
    const auto d = 3 * L / 10;

    std::vector<float> dotCentres;
    for (auto& e : painter.ellipses)
        if (e.w == d)
            dotCentres.push_back (e.y + d / 2);
    ASSERT_EQ (dotCentres.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ (dotCentres[(size_t) i], (float) (b.staffTop() + b.note (i).getHeadTop (*layout)) + L / 2);
}

TEST (NotePainting, PrerenderedHeadsAreBlittedByValueHarmonicAndCaret)
{
    struct Case { Duration duration; bool harmonic; bool atCaret; bool diamond; int index; };
    const Case cases[] = {
        { quarter(), false, false, false, 2 },
        { half(),    false, false, false, 0 },
        { whole(),   false, true,  false, 1 },
        { eighth(),  false, true,  false, 3 },
        { quarter(), true,  false, true,  2 },
        { whole(),   true,  false, true,  0 },
    };

    for (auto& c : cases)
    {
        OneBeat b (c.duration, { { 2, 3 } });
        b.f.prerendered = true;
        if (c.harmonic)
            b.note().getEffect().setHarmonic (std::make_shared<EffectHarmonic>());
        if (c.atCaret)
            b.f.caretBeat = b.beat;

        RecordingPainter painter;
        auto layout = b.paint (painter, LayoutBase::notationFlag);
        ASSERT_TRUE (layout->usesPrerenderedImages());

        auto& heads = c.diamond ? layout->getResources().diamondHeads : layout->getResources().ovalHeads;
        const auto* expected = heads[(size_t) c.index].get();
        ASSERT_NE (expected, nullptr);

        int blits = 0;
        for (auto& image : painter.images)
        {
            if (image.image != expected)
                continue;
            ++blits;
            EXPECT_EQ (image.x, (int) std::lrint (b.headX (*layout)));
            EXPECT_EQ (image.y, b.staffTop() + b.note().getHeadTop (*layout));
        }
        EXPECT_EQ (blits, 1) << c.duration.getValue() << " harmonic " << c.harmonic << " caret " << c.atCaret;
    }
}

TEST (NotePainting, StemAnchorsByHeadKind)
{
    // Ordinary heads on a guitar: up stems near the right, down stems near the left.
    OneBeat guitar (quarter(), { { 2, 3 } });
    EXPECT_FLOAT_EQ (guitar.note().getStemAnchor (9.0f, true), 4.0f);
    EXPECT_FLOAT_EQ (guitar.note().getStemAnchor (9.0f, false), 6.0f);

    // On the drum kit the piece's head kind decides.
    struct Case { int kind; float up, down; };
    const Case cases[] = { { 0, 4.0f, 6.0f }, { 1, 1.0f, 8.0f }, { 3, 1.0f, 8.0f }, { 4, 5.5f, 4.5f },
                           { 5, 9.0f, 8.0f }, { 6, 1.0f, 1.0f } };

    for (auto& c : cases)
    {
        int key = -1;
        for (int k = 27; k < 128 && key < 0; ++k)
            if (getPercussionNoteHead (k) == c.kind)
                key = k;
        ASSERT_GE (key, 0) << "no key of head kind " << c.kind;

        OneBeat drums (quarter(), { { key, 1 } }, 0);
        ASSERT_EQ (drums.f.track().getInstrument(), 0);
        EXPECT_FLOAT_EQ (drums.note().getStemAnchor (9.0f, true), c.up) << c.kind;
        EXPECT_FLOAT_EQ (drums.note().getStemAnchor (9.0f, false), c.down) << c.kind;
    }
}

//==============================================================================
TEST (VoicePainting, EntryPreviewHeadAndStemAtThePitch)
{
    struct Case { int pitch; Duration duration; bool emptyVoice; float stemLength; };
    // C4 lies below the staff's middle: up stem, 3.5 spaces; F5 on the top line: down stem,
    // 4.375 spaces; a whole note has no stem; an empty voice shows the head all the same.
    const Case cases[] = { { 60, quarter(), false, -28.0f }, { 77, quarter(), false, 35.0f },
                           { 60, eighth(), false, -28.0f }, { 77, sixteenth(), false, 35.0f },
                           { 60, whole(), false, 0.0f }, { 67, whole(), true, 0.0f } };

    for (auto& c : cases)
    {
        OneBeat b (c.duration, c.emptyVoice ? std::vector<FretString> {} : std::vector<FretString> { { 0, 1 } });
        b.voice().setEmpty (c.emptyVoice);

        RecordingPainter without;
        b.paint (without, LayoutBase::notationFlag);

        b.f.entryVoice = b.beat->getVoice();
        b.f.entryPitch = c.pitch;
        RecordingPainter with;
        auto layout = b.paint (with, LayoutBase::notationFlag);

        // The preview adds one head (and flags for eighths) ...
        ASSERT_EQ (b.voice().getDuration().getValue(), c.duration.getValue());
        EXPECT_EQ (with.paths - without.paths, c.duration.getValue() >= 8 ? 2 : 1) << c.pitch;

        // ... and its stem, from the head's middle.
        const auto sp = (float) layout->px ((float) layout->staffLineSpacing);
        const auto noteY = layout->getNoteY (c.pitch, 0, 1);
        const auto middle = (float) (b.staffTop() + 4 * (int) sp + noteY - (int) sp / 2) + sp / 2;
        const auto bx = b.headX (*layout);
        const auto stemX = c.stemLength < 0 ? bx + (float) std::lrint (1.33f * sp) - 0.5f : bx + 0.5f;

        auto countStems = [&] (const RecordingPainter& p)
        {
            int n = 0;
            for (auto& l : p.lines)
                n += l.x1 == stemX && l.x2 == stemX && l.y2 - l.y1 == std::abs (c.stemLength)
                     && (c.stemLength < 0 ? l.y2 == middle : l.y1 == middle) ? 1 : 0;
            return n;
        };
        const auto stems = countStems (with) - countStems (without);
        EXPECT_EQ (stems, c.stemLength != 0.0f ? 1 : 0) << c.pitch;
    }
}

TEST (VoicePainting, EntryPreviewOnlyAtTheEntryVoiceAndOnTheStaff)
{
    LayoutFixture f;
    f.addTrack();
    f.addMeasures (1);
    auto* first = f.addBeat (f.measure (1), 0, half(), { { 0, 1 } });
    f.addBeat (f.measure (1), 1920, half(), { { 0, 1 } });
    f.entryVoice = first->getVoice();
    f.entryPitch = 67;

    for (int flags : { LayoutBase::notationFlag, LayoutBase::tablatureFlag })
    {
        RecordingPainter painter;
        auto layout = f.makeLayout<LayoutLinear> (flags);
        layout->layoutAllMeasures();
        layout->layoutTracksResolved (painter, { 0, 0, 3000, 2000 }, 0, 0, { 0, 0, 3000, 2000 });

        RecordingPainter plain;
        f.entryPitch = -1;
        layout->layoutTracksResolved (plain, { 0, 0, 3000, 2000 }, 0, 0, { 0, 0, 3000, 2000 });
        f.entryPitch = 67;

        // One ghost head over the plain picture on the staff, none in tablature.
        EXPECT_EQ (painter.paths - plain.paths, flags == LayoutBase::notationFlag ? 1 : 0) << flags;
    }
}

TEST (VoicePainting, TabRhythmDotBesideTheStemEnd)
{
    struct Case { Duration duration; float dx; float lift; };
    // g = 5: eighths lift the dot over their one beam, sixteenths over two; wholes have no stem.
    const Case cases[] = { { dotted (4), 4.0f, 1.0f }, { dotted (8), 4.0f, 5.0f }, { dotted (16), 4.0f, 10.0f },
                           { dotted (1), 0.0f, 1.0f } };

    for (auto& c : cases)
    {
        OneBeat b (c.duration, { { 3, 2 } });
        RecordingPainter painter;
        auto layout = b.paint (painter, LayoutBase::tablatureFlag);
        ASSERT_NE (b.voice().beatGroup, nullptr);

        const auto g = (float) (layout->px ((float) layout->tabLineSpacing) / 2);
        const bool down = b.voice().beatGroup->getDirection() == -1;
        const auto farY = down ? (float) (b.tabTop() + b.f.track().getTablatureHeight()) + 5 * g : (float) b.tabTop() - 5 * g;
        const auto t = b.headX (*layout) + 2;

        int dots = 0;
        for (auto& e : painter.ellipses)
            dots += e.w == 3.0f && e.x + 1.5f == t + c.dx && e.y + 1.5f == farY - c.lift ? 1 : 0;
        EXPECT_EQ (dots, 1) << c.duration.getValue();
    }
}
