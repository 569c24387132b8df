#include "commands/edit/EditFixture.h"

#include "commands/edit/EffectChangeAccentedAction.h"
#include "commands/edit/EffectChangeBendAction.h"
#include "commands/edit/EffectChangeDeadAction.h"
#include "commands/edit/EffectChangeFadeInAction.h"
#include "commands/edit/EffectChangeFadeOutAction.h"
#include "commands/edit/EffectChangeGhostAction.h"
#include "commands/edit/EffectChangeGraceAction.h"
#include "commands/edit/EffectChangeHammerAction.h"
#include "commands/edit/EffectChangeHarmonicAction.h"
#include "commands/edit/EffectChangeHeavilyAccented.h"
#include "commands/edit/EffectChangeLegatoAction.h"
#include "commands/edit/EffectChangeLetRingAction.h"
#include "commands/edit/EffectChangePalmMuteAction.h"
#include "commands/edit/EffectChangePoppingAction.h"
#include "commands/edit/EffectChangeSlappingAction.h"
#include "commands/edit/EffectChangeSlideAction.h"
#include "commands/edit/EffectChangeStaccatoAction.h"
#include "commands/edit/EffectChangeTappingAction.h"
#include "commands/edit/EffectChangeTremoloBarAction.h"
#include "commands/edit/EffectChangeTremoloPickingAction.h"
#include "commands/edit/EffectChangeTrillAction.h"
#include "commands/edit/EffectChangeVibratoAction.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl::test
{
    namespace
    {
        SongFactory& factory()
        {
            static SongFactory f;
            return f;
        }

        std::shared_ptr<EffectBend> bendOf (std::initializer_list<std::pair<int, int>> points)
        {
            auto bend = factory().createEffectBend();

            for (auto [p, v] : points)
                bend->setPoint (p, v);

            return bend;
        }

        std::shared_ptr<EffectTremoloBar> barOf (std::initializer_list<std::pair<int, int>> points)
        {
            auto bar = factory().createEffectTremoloBar();

            for (auto [p, v] : points)
                bar->setPoint (p, v);

            return bar;
        }

        //==============================================================================
        // The pitch group: which member a setter turns on, and how to read it.
        enum Pitch { vibrato, dead, slide, hammer, bend, bar, trill, picking, numPitch };
        const char* const pitchNames[] { "vibrato", "dead", "slide", "hammer", "bend", "bar", "trill", "picking" };

        void turnOn (NoteEffect& e, int member)
        {
            switch (member)
            {
                case vibrato:   e.setVibrato (true); break;
                case dead:      e.setDeadNote (true); break;
                case slide:     e.setSlide (true); break;
                case hammer:    e.setHammer (true); break;
                case bend:      e.setBend (bendOf ({ { 0, 0 }, { 6, 4 } })); break;
                case bar:       e.setTremoloBar (barOf ({ { 0, 0 }, { 6, -4 } })); break;
                case trill:     e.setTrill (factory().createEffectTrill()); break;
                default:        e.setTremoloPicking (factory().createEffectTremoloPicking()); break;
            }
        }

        bool isOn (const NoteEffect& e, int member)
        {
            switch (member)
            {
                case vibrato:   return e.isVibrato();
                case dead:      return e.isDeadNote();
                case slide:     return e.isSlide();
                case hammer:    return e.isHammer();
                case bend:      return e.getBend() != nullptr;
                case bar:       return e.getTremoloBar() != nullptr;
                case trill:     return e.getTrill() != nullptr;
                default:        return e.getTremoloPicking() != nullptr;
            }
        }

        //==============================================================================
        struct FlagCommand
        {
            int id;
            std::shared_ptr<ActionContextBase> (*make)();
            bool (NoteEffect::*flag)() const noexcept;
        };

        template <typename Action>
        std::shared_ptr<ActionContextBase> flagContext()   { return Action::makeContext(); }

        const std::vector<FlagCommand>& flagCommands()
        {
            static const std::vector<FlagCommand> commands {
                { EffectChangeGhostAction::actionId,      flagContext<EffectChangeGhostAction>,      &NoteEffect::isGhostNote },
                { EffectChangeAccentedAction::actionId,   flagContext<EffectChangeAccentedAction>,   &NoteEffect::isAccentuatedNote },
                { EffectChangeHeavilyAccented::actionId,  flagContext<EffectChangeHeavilyAccented>,  &NoteEffect::isHeavyAccentuatedNote },
                { EffectChangeStaccatoAction::actionId,   flagContext<EffectChangeStaccatoAction>,   &NoteEffect::isStaccato },
                { EffectChangeLegatoAction::actionId,     flagContext<EffectChangeLegatoAction>,     &NoteEffect::isLegato },
                { EffectChangeVibratoAction::actionId,    flagContext<EffectChangeVibratoAction>,    &NoteEffect::isVibrato },
                { EffectChangeDeadAction::actionId,       flagContext<EffectChangeDeadAction>,       &NoteEffect::isDeadNote },
                { EffectChangeHammerAction::actionId,     flagContext<EffectChangeHammerAction>,     &NoteEffect::isHammer },
                { EffectChangeLetRingAction::actionId,    flagContext<EffectChangeLetRingAction>,    &NoteEffect::isLetRing },
                { EffectChangePalmMuteAction::actionId,   flagContext<EffectChangePalmMuteAction>,   &NoteEffect::isPalmMute },
                { EffectChangeTappingAction::actionId,    flagContext<EffectChangeTappingAction>,    &NoteEffect::isTapping },
                { EffectChangeSlappingAction::actionId,   flagContext<EffectChangeSlappingAction>,   &NoteEffect::isSlapping },
                { EffectChangePoppingAction::actionId,    flagContext<EffectChangePoppingAction>,    &NoteEffect::isPopping },
                { EffectChangeSlideAction::actionId,      flagContext<EffectChangeSlideAction>,      &NoteEffect::isSlide },
                { EffectChangeFadeInAction::actionId,     flagContext<EffectChangeFadeInAction>,     &NoteEffect::isFadeIn },
                { EffectChangeFadeOutAction::actionId,    flagContext<EffectChangeFadeOutAction>,    &NoteEffect::isFadeOut },
            };
            return commands;
        }

        std::vector<std::shared_ptr<ActionContextBase>> subEffectContexts()
        {
            auto grace = factory().createEffectGrace();
            grace->setFret (2);
            auto harmonic = factory().createEffectHarmonic();
            harmonic->setType (1);
            auto trill = factory().createEffectTrill();
            trill->setFret (5);

            return { EffectChangeBendAction::makeContext (bendOf ({ { 0, 0 }, { 6, 4 }, { 12, 4 } })),
                     EffectChangeTremoloBarAction::makeContext (barOf ({ { 0, 0 }, { 12, -8 } })),
                     EffectChangeGraceAction::makeContext (grace),
                     EffectChangeHarmonicAction::makeContext (harmonic),
                     EffectChangeTrillAction::makeContext (trill),
                     EffectChangeTremoloPickingAction::makeContext (factory().createEffectTremoloPicking()) };
        }
    }

    //==============================================================================
    // Turning one pitch effect on, with another already on: which one stays.
    TEST (NoteEffectRules, PitchGroupTable)
    {
        // kept[row][column]: after turning `row` on, whether an earlier `column` survives.
        constexpr bool K = true, D = false;
        const bool kept[numPitch][numPitch] {
            //  vib dead slide ham bend bar trill pick
            {   K,  K,   K,    K,  K,   K,  D,    D },     // vibrato
            {   K,  K,   D,    D,  D,   D,  D,    D },     // dead note
            {   K,  D,   K,    D,  D,   D,  D,    D },     // slide
            {   K,  D,   D,    K,  D,   D,  D,    D },     // hammer
            {   K,  D,   D,    D,  K,   D,  D,    D },     // bend with points
            {   K,  D,   D,    D,  D,   K,  D,    D },     // tremolo bar
            {   D,  D,   D,    D,  D,   D,  K,    D },     // trill
            {   D,  D,   D,    D,  D,   D,  D,    K },     // tremolo picking
        };

        for (int row = 0; row < numPitch; ++row)
        {
            for (int column = 0; column < numPitch; ++column)
            {
                if (row == column)
                    continue;

                NoteEffect e;
                e.setHarmonic (factory().createEffectHarmonic());
                e.setGrace (factory().createEffectGrace());
                e.setPalmMute (true);
                turnOn (e, column);
                ASSERT_TRUE (isOn (e, column));
                turnOn (e, row);

                EXPECT_TRUE (isOn (e, row)) << pitchNames[row];
                EXPECT_EQ (isOn (e, column), kept[row][column]) << pitchNames[row] << " then " << pitchNames[column];
                EXPECT_NE (e.getHarmonic(), nullptr);
                EXPECT_NE (e.getGrace(), nullptr);
                EXPECT_TRUE (e.isPalmMute());
            }
        }
    }

    TEST (NoteEffectRules, EmptyValuesAndPointlessBendsDropNothing)
    {
        for (int column = 0; column < numPitch; ++column)
        {
            NoteEffect e;
            turnOn (e, column);
            e.setBend (factory().createEffectBend());       // no points
            EXPECT_TRUE (isOn (e, column)) << pitchNames[column];
            EXPECT_FALSE (e.hasBend());
        }

        NoteEffect withVibrato;
        withVibrato.setVibrato (true);
        withVibrato.setTremoloPicking (nullptr);
        EXPECT_TRUE (withVibrato.isVibrato());

        // A tremolo bar without points still counts as set.
        NoteEffect withBend;
        withBend.setBend (bendOf ({ { 0, 0 }, { 12, 4 } }));
        withBend.setSlide (false);
        EXPECT_TRUE (withBend.hasBend());
        withBend.setTremoloBar (factory().createEffectTremoloBar());
        EXPECT_EQ (withBend.getBend(), nullptr);
    }

    TEST (NoteEffectRules, FlagGroupsAreExclusive)
    {
        using Setter = void (NoteEffect::*) (bool);
        using Getter = bool (NoteEffect::*)() const noexcept;
        struct Member { Setter set; Getter get; };

        const std::vector<std::vector<Member>> groups {
            { { &NoteEffect::setGhostNote, &NoteEffect::isGhostNote }, { &NoteEffect::setAccentuatedNote, &NoteEffect::isAccentuatedNote },
              { &NoteEffect::setHeavyAccentuatedNote, &NoteEffect::isHeavyAccentuatedNote } },
            { { &NoteEffect::setPalmMute, &NoteEffect::isPalmMute }, { &NoteEffect::setStaccato, &NoteEffect::isStaccato },
              { &NoteEffect::setLetRing, &NoteEffect::isLetRing } },
            { { &NoteEffect::setTapping, &NoteEffect::isTapping }, { &NoteEffect::setSlapping, &NoteEffect::isSlapping },
              { &NoteEffect::setPopping, &NoteEffect::isPopping } },
            { { &NoteEffect::setFadeIn, &NoteEffect::isFadeIn }, { &NoteEffect::setFadeOut, &NoteEffect::isFadeOut } },
        };

        for (size_t g = 0; g < groups.size(); ++g)
        {
            for (auto& first : groups[g])
            {
                for (auto& second : groups[g])
                {
                    NoteEffect e;
                    e.setLegato (true);
                    (e.*first.set) (true);
                    (e.*second.set) (true);
                    EXPECT_TRUE ((e.*second.get)());
                    EXPECT_EQ ((e.*first.get)(), first.get == second.get) << "group " << g;
                    EXPECT_TRUE (e.isLegato());

                    // Turning a flag off clears nothing else.
                    (e.*first.set) (false);
                    EXPECT_EQ ((e.*second.get)(), first.get != second.get);
                }
            }
        }
    }

    TEST (NoteEffectRules, SetPointReplacesAndMovesToTheEnd)
    {
        auto b = bendOf ({ { 0, 0 }, { 6, 4 }, { 12, 4 } });
        b->setPoint (6, 2);
        ASSERT_EQ (b->getNumPoints(), 3);
        const std::pair<int, int> expected[] { { 0, 0 }, { 12, 4 }, { 6, 2 } };

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (b->getPoints()[(size_t) i].position, expected[i].first);
            EXPECT_EQ (b->getPoints()[(size_t) i].value, expected[i].second);
        }

        EXPECT_EQ (b->getMaxValue(), 4);
    }

    //==============================================================================
    using NoteEffectCommands = EditFixture;

    TEST_F (NoteEffectCommands, EveryCommandRunsOnTheCaretNoteAndUndoes)
    {
        place (1, 1, 0, 1);
        ASSERT_NE (doc->getCaret()->getNote(), nullptr);

        for (auto& command : flagCommands())
        {
            SCOPED_TRACE (juce::String::toHexString (command.id).toStdString());
            const bool before = (doc->getCaret()->getNote()->getEffect().*command.flag)();
            runAndCheckUndo (command.make());
            place (1, 1, 0, 1);
            EXPECT_NE ((doc->getCaret()->getNote()->getEffect().*command.flag)(), before);
            EXPECT_TRUE (manager->isActionChecked (command.id) != before);
        }

        for (auto& context : subEffectContexts())
        {
            SCOPED_TRACE (juce::String::toHexString (context->getActionId()).toStdString());
            runAndCheckUndo (context);
            place (1, 1, 0, 1);
            EXPECT_TRUE (manager->isActionChecked (context->getActionId()));
            // The same value again changes nothing.
            expectRefused (context);
        }
    }

    TEST_F (NoteEffectCommands, WithoutANoteEveryCommandRefuses)
    {
        place (1, 1, 0, 4);        // the beat's only note is on string 1
        ASSERT_EQ (doc->getCaret()->getNote(), nullptr);

        for (auto& command : flagCommands())
        {
            EXPECT_FALSE (manager->isActionEnabled (command.id));
            EXPECT_FALSE (manager->isActionChecked (command.id));
            expectRefused (command.make());
        }

        for (auto& context : subEffectContexts())
            expectRefused (context);
    }

    TEST_F (NoteEffectCommands, OnADrumTrackOnlyTheAccentsAreEnabled)
    {
        track (1)->setInstrument (0);
        place (1, 1, 0, 1);
        int enabled = 0;

        for (int id = EffectChangeGhostAction::actionId; id <= EffectChangeFadeOutAction::actionId; ++id)
            enabled += manager->isActionEnabled (id) ? 1 : 0;

        EXPECT_EQ (enabled, 3);
        EXPECT_TRUE (manager->isActionEnabled (EffectChangeGhostAction::actionId));
        EXPECT_TRUE (manager->isActionEnabled (EffectChangeAccentedAction::actionId));
        EXPECT_TRUE (manager->isActionEnabled (EffectChangeHeavilyAccented::actionId));
    }

    TEST_F (NoteEffectCommands, DroppedEffectsComeBackWithUndo)
    {
        place (1, 1, 0, 1);
        auto note = [this] { return doc->getCaret()->getNote(); };

        ASSERT_TRUE (run (EffectChangeGhostAction::makeContext()));
        ASSERT_TRUE (run (EffectChangeAccentedAction::makeContext()));
        EXPECT_FALSE (note()->getEffect().isGhostNote());
        ASSERT_TRUE (run (EffectChangeAccentedAction::makeContext()));
        EXPECT_FALSE (note()->getEffect().isGhostNote());
        ASSERT_TRUE (undo());
        ASSERT_TRUE (undo());
        EXPECT_TRUE (note()->getEffect().isGhostNote());

        ASSERT_TRUE (run (EffectChangeBendAction::makeContext (bendOf ({ { 0, 0 }, { 6, 4 } }))));
        ASSERT_TRUE (run (EffectChangeDeadAction::makeContext()));
        EXPECT_FALSE (note()->getEffect().hasBend());
        ASSERT_TRUE (undo());
        EXPECT_TRUE (note()->getEffect().hasBend());
    }

    TEST_F (NoteEffectCommands, CurvesCompareByTheirPointsInOrder)
    {
        place (1, 1, 0, 1);
        auto note = [this] { return doc->getCaret()->getNote(); };

        // An empty value on a bend without points has nothing to remove; a tremolo bar
        // without points is removed.
        note()->getEffect().setBend (factory().createEffectBend());
        EXPECT_FALSE (run (EffectChangeBendAction::makeContext (nullptr)));
        EXPECT_EQ (historySize(), 0);
        EXPECT_FALSE (doc->isModified());
        note()->getEffect().setTremoloBar (factory().createEffectTremoloBar());
        runAndCheckUndo (EffectChangeTremoloBarAction::makeContext (nullptr));
        EXPECT_EQ (note()->getEffect().getTremoloBar(), nullptr);

        ASSERT_TRUE (run (EffectChangeBendAction::makeContext (bendOf ({ { 0, 0 }, { 12, 4 } }))));
        expectRefused (EffectChangeBendAction::makeContext (bendOf ({ { 0, 0 }, { 12, 4 } })));
        runAndCheckUndo (EffectChangeBendAction::makeContext (bendOf ({ { 12, 4 }, { 0, 0 } })));
        EXPECT_EQ (note()->getEffect().getBend()->getPoints().front().position, 12);
        runAndCheckUndo (EffectChangeBendAction::makeContext (nullptr));
        EXPECT_FALSE (note()->getEffect().hasBend());
    }
}
