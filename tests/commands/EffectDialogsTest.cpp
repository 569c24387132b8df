#include "CommandTestSupport.h"

#include "commands/edit/EffectChangeBendAction.h"
#include "commands/edit/EffectChangeGraceAction.h"
#include "commands/edit/EffectChangeHarmonicAction.h"
#include "commands/edit/EffectChangeTremoloBarAction.h"
#include "commands/edit/EffectChangeTremoloPickingAction.h"
#include "commands/edit/EffectChangeTrillAction.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        using Points = std::vector<std::pair<int, int>>;

        Points pointsOf (const std::shared_ptr<EffectPointsBase>& curve)
        {
            Points points;

            if (curve != nullptr)
                for (const auto& p : curve->getPoints())
                    points.emplace_back (p.position, p.value);

            return points;
        }
    }

    /** A document whose caret sits on a note, and the contexts its dialogs post. */
    struct EffectDialogsTest : public ::testing::Test, public ManagerFixture, public DialogButtonPresser
    {
        EffectDialogsTest() : DialogButtonPresser (*manager)
        {
            doc->setSong (makeSong (*doc->getSongManager(), 4, 1));
            doc->getCaret()->setPosition (1, 960 + 3840, 1, 95);
            note = doc->getCaret()->getNote();
        }

        SongFactory& factory()      { return doc->getSongFactory(); }

        std::shared_ptr<Note> note;
    };

    TEST_F (EffectDialogsTest, BendDialogPostsTheDrawnCurveOrNone)
    {
        ASSERT_NE (note, nullptr);
        // A bend without points counts as none: the grid starts with the "Bend" preset.
        note->getEffect().setBend (factory().createEffectBend());

        EffectChangeBendAction::Dialog dialog (doc.get());
        EXPECT_EQ (dialog.getName(), "Bend");
        EXPECT_EQ (dialog.getPointsEditor().getPresetList().getSelectedId(), 1);
        EXPECT_EQ (dialog.getPointsEditor().getPresetList().getNumItems(), 6);

        const auto applied = press<EffectChangeBendAction::ActionContext> (dialog, "Apply");
        ASSERT_NE (applied, nullptr);
        EXPECT_EQ (pointsOf (applied->effect), (Points { { 0, 0 }, { 6, 4 }, { 12, 4 } }));

        const auto cleared = press<EffectChangeBendAction::ActionContext> (dialog, "Clear");
        ASSERT_NE (cleared, nullptr);
        EXPECT_EQ (cleared->effect, nullptr);

        EXPECT_EQ ((press<EffectChangeBendAction::ActionContext> (dialog, "Cancel")), nullptr);
        EXPECT_TRUE (posts.contexts.empty());
    }

    TEST_F (EffectDialogsTest, CurveDialogsStartFromTheNotesCurve)
    {
        auto bend = factory().createEffectBend();
        bend->setPoint (0, 4);
        bend->setPoint (4, 4);
        bend->setPoint (8, 0);
        bend->setPoint (12, 0);
        note->getEffect().setBend (bend);
        EffectChangeBendAction::Dialog bendDialog (doc.get());
        EXPECT_EQ (bendDialog.getPointsEditor().getPresetList().getText(), "PreBend-Release");

        // A tremolo bar counts without points: the grid starts empty and Apply posts none.
        note->getEffect().setTremoloBar (factory().createEffectTremoloBar());
        EffectChangeTremoloBarAction::Dialog barDialog (doc.get());
        EXPECT_EQ (barDialog.getName(), "Tremolo bar");
        EXPECT_TRUE (barDialog.getPointsEditor().getEditorPanel().getGridPoints().empty());
        const auto applied = press<EffectChangeTremoloBarAction::ActionContext> (barDialog, "Apply");
        ASSERT_NE (applied, nullptr);
        EXPECT_EQ (applied->effect, nullptr);

        barDialog.getPointsEditor().getPresetList().setSelectedId (3, juce::sendNotificationSync);
        const auto dive = press<EffectChangeTremoloBarAction::ActionContext> (barDialog, "Apply");
        ASSERT_NE (dive, nullptr);
        EXPECT_EQ (pointsOf (dive->effect), (Points { { 0, 0 }, { 9, -4 }, { 12, -4 } }));
    }

    TEST_F (EffectDialogsTest, GraceDialogBuildsTheGraceOfItsControls)
    {
        note->setFret (5);
        EffectChangeGraceAction::Dialog dialog (doc.get());
        EXPECT_EQ (dialog.getName(), "Grace");

        const auto defaults = press<EffectChangeGraceAction::ActionContext> (dialog, "Apply");
        ASSERT_NE (defaults, nullptr);
        ASSERT_NE (defaults->effect, nullptr);
        EXPECT_EQ (defaults->effect->getFret(), 5);
        EXPECT_EQ (defaults->effect->getDuration(), 3);
        EXPECT_EQ (defaults->effect->getDynamic(), 79);
        EXPECT_FALSE (defaults->effect->isOnBeat());
        EXPECT_FALSE (defaults->effect->isDead());
        EXPECT_EQ (defaults->effect->getTransition(), (int) EffectGrace::noTransition);

        struct Case { int noteValue, code; };

        for (const auto c : { Case { 32, 2 }, Case { 64, 1 }, Case { 16, 3 } })
        {
            auto& editor = dialog.getEffectEditor();
            editor.getDurationButtons().setSelectedId (c.noteValue);
            editor.getDynamicButtons().setSelectedId (111);
            editor.getPositionButtons().setSelectedId (1);
            editor.getTransitionButtons().setSelectedId (EffectGrace::slideTransition);
            editor.getDeadNoteButton().setToggleState (true, juce::dontSendNotification);
            editor.getFretList().setFret (12);

            const auto grace = dialog.makeEffect();
            EXPECT_EQ (grace->getDuration(), c.code) << c.noteValue;
            EXPECT_EQ (grace->getDynamic(), 111);
            EXPECT_TRUE (grace->isOnBeat());
            EXPECT_TRUE (grace->isDead());
            EXPECT_EQ (grace->getTransition(), (int) EffectGrace::slideTransition);
            EXPECT_EQ (grace->getFret(), 12);
        }

        // Every Apply builds a new grace.
        EXPECT_NE (dialog.makeEffect(), dialog.makeEffect());
        EXPECT_EQ ((press<EffectChangeGraceAction::ActionContext> (dialog, "Clear"))->effect, nullptr);
    }

    TEST_F (EffectDialogsTest, HarmonicDialogGivesTheKindAndNode)
    {
        EffectChangeHarmonicAction::Dialog dialog (doc.get());
        auto& editor = dialog.getEffectEditor();

        struct Case { int kind, nodeItem, type, data; };
        const Case cases[] = {
            { EffectHarmonic::natural,    3, 1, 0 },      // a natural harmonic has no node
            { EffectHarmonic::artificial, 4, 2, 3 },      // the fourth node: fret distance 7
            { EffectHarmonic::semi,       6, 5, 5 },
        };

        for (const auto& c : cases)
        {
            editor.getKindButtons().setSelectedId (c.kind, juce::sendNotification);
            editor.getNodeList().setSelectedId (c.nodeItem, juce::dontSendNotification);
            const auto harmonic = dialog.makeEffect();
            EXPECT_EQ (harmonic->getType(), c.type) << c.kind;
            EXPECT_EQ (harmonic->getData(), c.data) << c.kind;
        }

        editor.getKindButtons().setSelectedId (0);
        EXPECT_EQ (dialog.makeEffect()->getType(), 0);
    }

    TEST_F (EffectDialogsTest, TrillAndTremoloPickingDialogsCopyTheirDurations)
    {
        note->setFret (3);
        EffectChangeTrillAction::Dialog trillDialog (doc.get());
        auto& trillEditor = trillDialog.getEffectEditor();
        trillEditor.getSpeedButtons().setSelectedDuration (Duration (Duration::thirtySecond, true, false, DivisionType (3, 2)));
        trillEditor.getFretList().setFret (5);

        const auto trill = press<EffectChangeTrillAction::ActionContext> (trillDialog, "Apply");
        ASSERT_NE (trill, nullptr);
        ASSERT_NE (trill->effect, nullptr);
        EXPECT_EQ (trill->effect->getFret(), 5);
        EXPECT_TRUE (trill->effect->getDuration().equals (Duration (Duration::thirtySecond, true, false, DivisionType (3, 2))));

        EffectChangeTremoloPickingAction::Dialog pickingDialog (doc.get());
        EXPECT_EQ (pickingDialog.getName(), "Tremolo Picking");
        const auto picking = press<EffectChangeTremoloPickingAction::ActionContext> (pickingDialog, "Apply");
        ASSERT_NE (picking, nullptr);
        ASSERT_NE (picking->effect, nullptr);
        EXPECT_EQ (picking->effect->getDuration().getValue(), (int) Duration::thirtySecond);
    }
}
