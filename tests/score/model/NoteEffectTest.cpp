#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/NoteEffect.h"
#include "ModelTestUtils.h"

using namespace pvl;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace note_effect_test
{
    struct EffectFixture : public ::testing::Test
    {
        std::shared_ptr<EffectBend> bendWithPoint()
        {
            auto bend = factory.createEffectBend();
            bend->setPoint (6, 4);
            return bend;
        }

        static juce::String flagsOf (const NoteEffect& e)
        {
            juce::StringArray on;
            if (e.isVibrato()) on.add ("vibrato");
            if (e.isDeadNote()) on.add ("dead");
            if (e.isSlide()) on.add ("slide");
            if (e.isHammer()) on.add ("hammer");
            if (e.hasBend()) on.add ("bend");
            if (e.getTremoloBar() != nullptr) on.add ("tremoloBar");
            if (e.getTrill() != nullptr) on.add ("trill");
            if (e.getTremoloPicking() != nullptr) on.add ("tremoloPicking");
            return on.joinIntoString (",");
        }

        /** Whether the effect holds any sub-effect, looked up on the pointers themselves. */
        static bool holdsSubEffect (const NoteEffect& e)
        {
            return e.getBend() != nullptr || e.getTremoloBar() != nullptr || e.getHarmonic() != nullptr
                || e.getGrace() != nullptr || e.getTrill() != nullptr || e.getTremoloPicking() != nullptr;
        }

        std::shared_ptr<NoteEffect> readEffects (const char* xml)
        {
            auto element = test::parseXml (xml);
            auto e = factory.createNoteEffect();
            e->readXml (factory, *element);
            return e;
        }

        SongFactory factory;
    };
}
using namespace note_effect_test;

TEST_F (EffectFixture, PitchSettersExcludeWhatCannotSoundTogether)
{
    struct Case
    {
        const char* label;
        std::function<void (NoteEffect&)> setUp;
        std::function<void (NoteEffect&)> action;
        const char* expected;
    };

    const Case cases[] =
    {
        { "slide on clears hammer, drops bend and trill",
          [this] (NoteEffect& e) { e.setHammer (true); e.setTrill (factory.createEffectTrill()); },
          [] (NoteEffect& e) { e.setSlide (true); }, "slide" },
        { "slide off changes nothing else",
          [this] (NoteEffect& e) { e.setBend (bendWithPoint()); },
          [] (NoteEffect& e) { e.setSlide (false); }, "bend" },
        { "empty bend keeps the slide",
          [] (NoteEffect& e) { e.setSlide (true); },
          [this] (NoteEffect& e) { e.setBend (factory.createEffectBend()); }, "slide" },
        { "empty bend keeps the trill",
          [this] (NoteEffect& e) { e.setTrill (factory.createEffectTrill()); },
          [this] (NoteEffect& e) { e.setBend (factory.createEffectBend()); }, "trill" },
        { "empty bend keeps the tremolo bar",
          [this] (NoteEffect& e) { e.setTremoloBar (factory.createEffectTremoloBar()); },
          [this] (NoteEffect& e) { e.setBend (factory.createEffectBend()); }, "tremoloBar" },
        { "bend with a point drops slide and tremolo bar",
          [this] (NoteEffect& e) { e.setSlide (true); },
          [this] (NoteEffect& e) { e.setBend (bendWithPoint()); }, "bend" },
        { "tremolo bar without points still drops the bend and clears slide",
          [this] (NoteEffect& e) { e.setBend (bendWithPoint()); },
          [this] (NoteEffect& e) { e.setSlide (false); e.setTremoloBar (factory.createEffectTremoloBar()); }, "tremoloBar" },
        { "trill drops tremolo picking",
          [this] (NoteEffect& e) { e.setTremoloPicking (factory.createEffectTremoloPicking()); },
          [this] (NoteEffect& e) { e.setTrill (factory.createEffectTrill()); }, "trill" },
        { "trill clears vibrato",
          [] (NoteEffect& e) { e.setVibrato (true); },
          [this] (NoteEffect& e) { e.setTrill (factory.createEffectTrill()); }, "trill" },
        { "tremolo picking drops the bend and clears vibrato",
          [this] (NoteEffect& e) { e.setBend (bendWithPoint()); e.setVibrato (true); },
          [this] (NoteEffect& e) { e.setTremoloPicking (factory.createEffectTremoloPicking()); }, "tremoloPicking" },
        { "vibrato drops the trill",
          [this] (NoteEffect& e) { e.setTrill (factory.createEffectTrill()); },
          [] (NoteEffect& e) { e.setVibrato (true); }, "vibrato" },
        { "dead note clears slide and drops the bend",
          [this] (NoteEffect& e) { e.setBend (bendWithPoint()); },
          [] (NoteEffect& e) { e.setDeadNote (true); }, "dead" },
        { "hammer clears dead note",
          [] (NoteEffect& e) { e.setDeadNote (true); },
          [] (NoteEffect& e) { e.setHammer (true); }, "hammer" },
    };

    for (auto& c : cases)
    {
        auto e = factory.createNoteEffect();
        c.setUp (*e);
        c.action (*e);
        EXPECT_EQ (flagsOf (*e), c.expected) << c.label;
        EXPECT_EQ (e->hasSubEffect(), holdsSubEffect (*e)) << c.label;
    }
}

TEST_F (EffectFixture, FlagGroupsAreExclusive)
{
    NoteEffect e;
    e.setStaccato (true);
    e.setPalmMute (true);
    EXPECT_TRUE (e.isPalmMute());
    EXPECT_FALSE (e.isStaccato());

    e.setStaccato (true);
    e.setLetRing (true);
    EXPECT_TRUE (e.isLetRing());
    EXPECT_FALSE (e.isPalmMute() || e.isStaccato());

    e.setGhostNote (true);
    e.setHeavyAccentuatedNote (true);
    e.setAccentuatedNote (true);
    EXPECT_TRUE (e.isAccentuatedNote());
    EXPECT_FALSE (e.isGhostNote() || e.isHeavyAccentuatedNote());

    e.setTapping (true);
    e.setPopping (true);
    EXPECT_FALSE (e.isTapping());

    e.setFadeIn (true);
    e.setFadeOut (true);
    EXPECT_FALSE (e.isFadeIn());
    EXPECT_TRUE (e.isFadeOut());

    e.setFadeOut (false);
    EXPECT_FALSE (e.isFadeIn());
    e.setLegato (true);
    EXPECT_TRUE (e.isPopping() && e.isLetRing() && e.isAccentuatedNote());
}

TEST_F (EffectFixture, ReadingResolvesConflictsInAFixedOrder)
{
    struct Case { const char* xml; const char* pitchFlags; bool ghost; bool heavy; };

    const Case cases[] =
    {
        { R"(<Effects ghost="yes" heavy_accent="yes"/>)", "", false, true },
        { R"(<Effects slide="yes"><Bend><Point pos="0" val="4"/></Bend></Effects>)", "bend", false, false },
        { R"(<Effects><TremoloBar/><Bend><Point pos="0" val="4"/></Bend></Effects>)", "tremoloBar", false, false },
        { R"(<Effects vibrato="yes"><Trill fret="3"/><Bend><Point pos="0" val="4"/></Bend></Effects>)", "trill", false, false },
        { R"(<Effects slide="yes"><Bend/></Effects>)", "slide", false, false },
    };

    for (auto& c : cases)
    {
        auto e = readEffects (c.xml);
        EXPECT_EQ (flagsOf (*e), c.pitchFlags) << c.xml;
        EXPECT_EQ (e->isGhostNote(), c.ghost) << c.xml;
        EXPECT_EQ (e->isHeavyAccentuatedNote(), c.heavy) << c.xml;
    }
}

TEST_F (EffectFixture, CurvePoints)
{
    EffectBend bend;
    bend.setPoint (6, 4);
    bend.setPoint (6, 2);
    ASSERT_EQ (bend.getNumPoints(), 1);
    EXPECT_EQ (bend.getPoints()[0].value, 2);
    EXPECT_EQ (bend.getMaxValue(), 4);

    EffectTremoloBar bar;
    bar.setPoint (0, 0);
    bar.setPoint (12, -12);
    bar.setPoint (6, 500);   // beyond 8 bits: limited, not wrapped
    EXPECT_EQ (bar.getMinValue(), -12);
    EXPECT_EQ (bar.getPoints().back().value, 127);

    auto copy = bar.clone (factory);
    EXPECT_TRUE (copy->equals (&bar));
    EXPECT_NE (dynamic_cast<EffectTremoloBar*> (copy.get()), nullptr);
    EXPECT_EQ (copy->getCurveFlag(), 0);
    EXPECT_EQ (bend.clone (factory)->getCurveFlag(), 1);
    EXPECT_FALSE (bar.equals (nullptr));
    EXPECT_FALSE (bar.equals (&bend));
    EXPECT_EQ (bend.getValueSteps(), 12);
    EXPECT_EQ (bar.getValueSteps(), 24);

    bar.clearPoints();
    EXPECT_EQ (bar.getMaxValue(), 0);
    EXPECT_EQ (bar.getMinValue(), 0);
}

TEST_F (EffectFixture, SubEffectElements)
{
    juce::XmlElement graceElement ("Grace");
    EffectGrace grace;
    grace.writeXml (graceElement);
    EXPECT_EQ (test::toText (graceElement).trim(), R"(<Grace fret="0" duration="1" dynamic="79" transition="0"/>)");
    EXPECT_EQ (grace.getDurationTicks(), 60);

    juce::XmlElement harmonicElement ("Harmonic");
    EffectHarmonic natural;
    natural.setType (EffectHarmonic::natural);
    natural.setData (7);
    natural.writeXml (harmonicElement);
    EXPECT_FALSE (harmonicElement.hasAttribute ("val"));

    EffectHarmonic readBack;
    readBack.readXml (*test::parseXml (R"(<Harmonic type="1" val="5"/>)"));
    EXPECT_EQ (readBack.getData(), 0);

    EffectTrill trill;
    trill.getDuration() = Duration (8, true);
    juce::XmlElement trillElement ("Trill");
    trill.writeXml (trillElement);
    EXPECT_EQ (trillElement.getIntAttribute ("duration"), 8);
    EffectTrill trillBack;
    trillBack.readXml (trillElement);
    EXPECT_TRUE (trillBack.getDuration().equals (Duration (8)));

    EffectTremoloPicking picking;
    picking.readXml (*test::parseXml (R"(<TremoloPicking duration="0"/>)"));
    EXPECT_EQ (picking.getDuration().getTicks(), 960);
}

TEST_F (EffectFixture, CloneKeepsWhatTheSettersAllow)
{
    auto e = factory.createNoteEffect();
    e->setBend (factory.createEffectBend());   // no points: not kept by a clone
    e->setSlide (true);
    e->setHarmonic (factory.createEffectHarmonic());
    e->getHarmonic()->setType (3);
    e->setGrace (factory.createEffectGrace());
    e->setLegato (true);
    e->setFadeOut (true);
    e->setHeavyAccentuatedNote (true);

    auto copy = e->clone (factory);
    EXPECT_EQ (copy->getBend(), nullptr);
    EXPECT_TRUE (copy->isSlide() && copy->isLegato() && copy->isFadeOut() && copy->isHeavyAccentuatedNote());
    ASSERT_NE (copy->getHarmonic(), nullptr);
    EXPECT_NE (copy->getHarmonic(), e->getHarmonic());
    EXPECT_EQ (copy->getHarmonic()->getType(), 3);
    EXPECT_NE (copy->getGrace(), e->getGrace());
}

TEST_F (EffectFixture, LegatoAndFadeOutSurviveWriting)
{
    for (auto setFlag : { &NoteEffect::setLegato, &NoteEffect::setFadeOut })
    {
        NoteEffect e;
        (e.*setFlag) (true);
        ASSERT_TRUE (e.hasAnyEffect());

        juce::XmlElement element ("Effects");
        e.writeXml (element);

        NoteEffect back;
        back.readXml (factory, element);
        EXPECT_EQ (back.isLegato(), e.isLegato());
        EXPECT_EQ (back.isFadeOut(), e.isFadeOut());
    }
}

// The byte that says whether any sub-effect is present follows every way one comes or goes:
// each setter, the drops of the pitch setters and reading.
TEST_F (EffectFixture, SubEffectSummaryFollowsThePointers)
{
    struct Case
    {
        const char* label;
        std::function<void (NoteEffect&)> action;
        bool expected;
    };

    const Case cases[] =
    {
        { "nothing",                    [] (NoteEffect&) {}, false },
        { "an empty bend",              [this] (NoteEffect& e) { e.setBend (factory.createEffectBend()); }, true },
        { "a bend, then none",          [this] (NoteEffect& e) { e.setBend (bendWithPoint()); e.setBend (nullptr); }, false },
        { "a tremolo bar",              [this] (NoteEffect& e) { e.setTremoloBar (factory.createEffectTremoloBar()); }, true },
        { "a harmonic, then none",      [this] (NoteEffect& e) { e.setHarmonic (factory.createEffectHarmonic()); e.setHarmonic (nullptr); }, false },
        { "a grace note",               [this] (NoteEffect& e) { e.setGrace (factory.createEffectGrace()); }, true },
        { "a trill dropped by vibrato", [this] (NoteEffect& e) { e.setTrill (factory.createEffectTrill()); e.setVibrato (true); }, false },
        { "picking dropped by a slide", [this] (NoteEffect& e) { e.setTremoloPicking (factory.createEffectTremoloPicking()); e.setSlide (true); }, false },
        { "a bend dropped by a dead note", [this] (NoteEffect& e) { e.setBend (bendWithPoint()); e.setDeadNote (true); }, false },
        { "a tremolo bar dropped by a hammer", [this] (NoteEffect& e) { e.setTremoloBar (factory.createEffectTremoloBar()); e.setHammer (true); }, false },
        { "a bend with a point drops the bar", [this] (NoteEffect& e) { e.setTremoloBar (factory.createEffectTremoloBar()); e.setBend (bendWithPoint()); }, true },
        { "read from a file",           [this] (NoteEffect& e) { e.readXml (factory, *test::parseXml (R"(<Effects><Trill fret="3"/></Effects>)")); }, true },
    };

    for (auto& c : cases)
    {
        auto e = factory.createNoteEffect();
        c.action (*e);
        EXPECT_EQ (e->hasSubEffect(), c.expected) << c.label;
        EXPECT_EQ (e->hasSubEffect(), holdsSubEffect (*e)) << c.label;
        auto copy = e->clone (factory);
        EXPECT_EQ (copy->hasSubEffect(), holdsSubEffect (*copy)) << c.label;
    }
}
