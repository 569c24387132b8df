#include "LayoutTestHost.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/Lyric.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "support/GoldenPicture.h"

using namespace pvl;
using namespace pvl::test;

namespace
{
    /** A 4-bar, 2-track song with chords, lyrics, a tuplet, ties, dynamics, a palm-mute run, a
        bend, every rest, a repeat and alternate endings, a staccato, tremolo picking and a dot. */
    void buildPictureSong (LayoutFixture& f)
    {
        f.addTrack();
        f.addTrack (34);
        f.addMeasures (4);
        auto& headers = f.song->getMeasureHeaders();
        headers[0]->setOpenRepeat (true);
        headers[1]->setCloseRepeat (2);
        headers[1]->setAlternateEndings (0x3);
        headers[2]->setAlternateEndings (0x4);

        // Bar 1: chords, a tie into bar 2, changing dynamics, a palm-mute run.
        auto* m1 = f.measure (1);
        auto* b1 = f.addBeat (m1, 0, quarter(), { { 0, 1 }, { 1, 2 }, { 0, 3 }, { 2, 4 }, { 3, 5 } });
        auto chord = f.factory->createChord (6);
        chord->setName ("C");
        for (auto [s, fret] : std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 1 }, { 2, 0 }, { 3, 2 }, { 4, 3 }, { 5, -1 } })
            chord->setFret (s, fret);
        b1->setChord (chord);
        b1->setText (f.factory->createScoreText ("intro"));
        for (int i = 0; i < 3; ++i)
        {
            auto* b = f.addBeat (m1, 960 + i * 480, eighth(), { { 3 + i, 2 } });
            b->getVoice()->getNotes()[0]->getEffect().setPalmMute (true);
            b->getVoice()->setVelocity (95);
        }
        f.addBeat (m1, 2400, eighth(), { { 5, 3 } })->getVoice()->getNotes()[0]->getEffect().setStaccato (true);
        f.addBeat (m1, 2880, quarter(), { { 7, 1 } });

        // Bar 2: the tied note, a triplet, a bend.
        auto* m2 = f.measure (2);
        f.addBeat (m2, 0, quarter(), { { 7, 1 } }, true);
        for (int i = 0; i < 3; ++i)
            f.addBeat (m2, 960 + i * 320, triplet (8), { { 5 + i, 2 } });
        auto* bent = f.addBeat (m2, 1920, half(), { { 7, 3 } });
        auto bend = f.factory->createEffectBend();
        bend->setPoint (0, 0);
        bend->setPoint (6, 4);
        bend->setPoint (12, 4);
        bent->getVoice()->getNotes()[0]->getEffect().setBend (bend);

        // Bar 3: every rest.
        auto* m3 = f.measure (3);
        f.addBeat (m3, 0, half());
        f.addBeat (m3, 1920, quarter());
        f.addBeat (m3, 2880, eighth());
        f.addBeat (m3, 3360, sixteenth());
        f.addBeat (m3, 3600, Duration (32));
        f.addBeat (m3, 3720, Duration (64));
        f.addBeat (m3, 3780, Duration (64), { { 0, 6 } });
        f.addBeat (f.measure (4), 0, whole());

        // The bass: roots with lyrics under them, a tremolo-picked root and a dotted one at the end.
        for (int n = 1; n <= 3; ++n)
            for (int i = 0; i < 2; ++i)
                f.addBeat (f.measure (n, 1), i * 1920, half(), { { (n + i) % 5, 1 + (n % 4) } });
        auto tremolo = std::make_shared<EffectTremoloPicking>();
        tremolo->getDuration().setValue (16);
        f.measure (3, 1)->getBeats().front()->getVoice()->getNotes()[0]->getEffect().setTremoloPicking (tremolo);
        f.addBeat (f.measure (4, 1), 0, dotted (2), { { 4, 1 } });
        f.addBeat (f.measure (4, 1), 2880, quarter(), { { 0, 1 } });
        f.track (1).getLyric().setText ("one two three four five six");
    }

    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name)
    {
        return picture::matchesGolden (image, name, { "tests/score/layout/golden", "layout-golden-failures" });
    }

    /** Draws the song in a layout: the vertical one into a page 900 pixels wide (at 100 %), the
        linear one into a picture as wide as its content. */
    juce::Image drawSong (LayoutFixture& f, bool vertical, int flags, float scale)
    {
        std::unique_ptr<LayoutBase> layout;
        if (vertical)   layout = f.makeLayout<LayoutVertical> (flags, scale);
        else            layout = f.makeLayout<LayoutLinear> (flags, scale);
        layout->layoutAllMeasures();

        GraphicsPainter measuring;
        const auto width = vertical ? (int) (900 * scale) : 4000;
        layout->layoutTracksResolved (measuring, { 0, 0, width, 4000 }, 0, 0, {});
        const auto w = juce::jlimit (1, 4000, vertical ? width : layout->getContentWidth() + 20);
        const auto h = juce::jlimit (1, 4000, layout->getContentHeight() + 20);

        juce::Image image (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (image);
            g.fillAll (layout->getResources().getColour (1));
            GraphicsPainter painter (g);
            layout->layoutTracks (painter, { 0, 0, w, h }, 0, 0, { 0, 0, w, h });
        }
        return image;
    }
}

/** One theme per test, so that each stays short. */
class LayoutPictures : public ::testing::TestWithParam<bool> {};

TEST_P (LayoutPictures, TheSongInEveryStaffLayoutAndZoom)
{
    struct Staves { const char* name; int flags; };
    const Staves staves[] = { { "notation", LayoutBase::notationFlag }, { "tab", LayoutBase::tablatureFlag },
                              { "both", LayoutBase::notationFlag | LayoutBase::tablatureFlag } };
    const bool dark = GetParam();

    {
        LayoutFixture f;
        f.options.dark = dark;
        buildPictureSong (f);

        for (auto& st : staves)
            for (bool vertical : { false, true })
                for (float scale : { 1.0f, 2.0f })
                {
                    const auto flags = st.flags | LayoutBase::chordNamesFlag | LayoutBase::chordDiagramsFlag;
                    const auto name = juce::String ("song_") + (dark ? "dark_" : "light_") + st.name + "_"
                                    + (vertical ? "vertical_" : "linear_") + juce::String ((int) (scale * 100));
                    EXPECT_TRUE (matchesGolden (drawSong (f, vertical, flags, scale), name));
                }
    }
}

INSTANTIATE_TEST_SUITE_P (Themes, LayoutPictures, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? std::string ("dark") : std::string ("light"); });
