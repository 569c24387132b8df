#include "commands/dialogs/EffectPointsEditor.h"
#include "commands/dialogs/GraceEditor.h"
#include "commands/dialogs/HarmonicEditor.h"
#include "commands/dialogs/TremoloPickingEditor.h"
#include "commands/dialogs/TrillEditor.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"
#include "support/GoldenPicture.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace effect_editors_test
{
    using Points = std::vector<std::pair<int, int>>;

    pvl::SongFactory& factory()
    {
        static pvl::SongFactory f;
        return f;
    }
}

using namespace pvl;
using effect_editors_test::Points;
using effect_editors_test::factory;

namespace effect_editors_test
{
    template <typename Curve>
    std::shared_ptr<Curve> curveOf (const Points& points)
    {
        std::shared_ptr<Curve> curve;

        if constexpr (std::is_same_v<Curve, EffectBend>)
            curve = factory().createEffectBend();
        else
            curve = factory().createEffectTremoloBar();

        for (auto [position, value] : points)
            curve->setPoint (position, value);

        return curve;
    }

    std::shared_ptr<EffectPointsEditor::Preset> preset (const juce::String& name, std::shared_ptr<EffectPointsBase> points)
    {
        auto p = std::make_shared<EffectPointsEditor::Preset>();
        p->name = name;
        p->points = std::move (points);
        return p;
    }

    std::vector<std::shared_ptr<EffectPointsEditor::Preset>> bendPresets()
    {
        return { preset ("Bend", curveOf<EffectBend> ({ { 0, 0 }, { 6, 4 }, { 12, 4 } })),
                 preset ("Bend-Release", curveOf<EffectBend> ({ { 0, 0 }, { 3, 4 }, { 6, 4 }, { 9, 0 }, { 12, 0 } })),
                 preset ("PreBend", curveOf<EffectBend> ({ { 0, 4 }, { 12, 4 } })) };
    }

    Points gridOf (const EffectPointsEditor::EditorPanel& panel)
    {
        Points points;

        for (const auto& p : panel.getGridPoints())
            points.emplace_back (p.position, p.value);

        return points;
    }

    Points pointsOf (const std::shared_ptr<EffectPointsBase>& curve)
    {
        Points points;

        if (curve != nullptr)
            for (const auto& p : curve->getPoints())
                points.emplace_back (p.position, p.value);

        return points;
    }

    juce::Point<int> gridPoint (const EffectPointsEditor::EditorPanel& panel, int position, int value)
    {
        return { panel.getColumnX (position), panel.getRowY (12 - value) };
    }

    std::shared_ptr<Note> noteWithFret (int fret)
    {
        auto note = factory().createNote();
        note->setFret (fret);
        return note;
    }
}

using namespace effect_editors_test;

//==============================================================================
TEST (EffectPointsEditor, StartsWithTheNotesCurveOrElseTheFirstPresetAndSelectsTheMatchingPreset)
{
    {
        EffectPointsEditor editor (nullptr, bendPresets(), false, nullptr);
        EXPECT_EQ (gridOf (editor.getEditorPanel()), (Points { { 0, 0 }, { 6, 4 }, { 12, 4 } }));
        EXPECT_EQ (editor.getPresetList().getSelectedId(), 1);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 380, 240));
    }
    {
        EffectPointsEditor editor (nullptr, bendPresets(), false, curveOf<EffectBend> ({ { 0, 4 }, { 12, 4 } }));
        EXPECT_EQ (gridOf (editor.getEditorPanel()), (Points { { 0, 4 }, { 12, 4 } }));
        EXPECT_EQ (editor.getPresetList().getSelectedId(), 3);
    }
    {
        // A tremolo bar without points starts empty; applied, it gives no curve.
        EffectPointsEditor editor (nullptr, {}, true, curveOf<EffectTremoloBar> ({}));
        EXPECT_TRUE (editor.getEditorPanel().getGridPoints().empty());
        EXPECT_EQ (editor.getEditorPanel().getEffect(), nullptr);
        EXPECT_EQ (editor.getHeight(), 280);
        EXPECT_EQ (editor.getEditorPanel().getNumRows(), 25);
    }
}

TEST (EffectPointsEditor, PresetsAndResetShowTheirPointsAndHandDrawnCurvesSelectTheirPreset)
{
    EffectPointsEditor editor (nullptr, bendPresets(), false, curveOf<EffectBend> ({ { 0, 0 }, { 12, 2 } }));
    auto& panel = editor.getEditorPanel();
    EXPECT_EQ (editor.getPresetList().getSelectedId(), 0);

    editor.getPresetList().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (gridOf (panel), (Points { { 0, 0 }, { 3, 4 }, { 6, 4 }, { 9, 0 }, { 12, 0 } }));

    editor.getResetButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (gridOf (panel), (Points { { 0, 0 }, { 12, 2 } }));
    EXPECT_EQ (editor.getPresetList().getSelectedId(), 0);

    // Drawing "Bend" by hand selects it; moving one of its points clears the selection.
    panel.clickAt (gridPoint (panel, 6, 4));
    panel.clickAt (gridPoint (panel, 12, 4));
    EXPECT_EQ (gridOf (panel), (Points { { 0, 0 }, { 6, 4 }, { 12, 4 } }));
    EXPECT_EQ (editor.getPresetList().getSelectedId(), 1);

    panel.clickAt (gridPoint (panel, 6, 5));
    EXPECT_EQ (gridOf (panel), (Points { { 0, 0 }, { 6, 5 }, { 12, 4 } }));
    EXPECT_EQ (editor.getPresetList().getSelectedId(), 0);
}

TEST (EffectPointsEditor, ClicksTakeTheNearestGridPointAndKeepTheEnds)
{
    EffectPointsEditor editor (nullptr, {}, false, curveOf<EffectBend> ({ { 0, 0 }, { 6, 4 }, { 12, 4 } }));
    auto& panel = editor.getEditorPanel();
    const int columnStep = panel.getColumnX (1) - panel.getColumnX (0);
    const int rowStep = panel.getRowY (1) - panel.getRowY (0);

    struct Case { const char* what; juce::Point<int> at; Points expected; };
    const Case cases[] = {
        { "the first point stays",             gridPoint (panel, 0, 0),  { { 0, 0 }, { 6, 4 }, { 12, 4 } } },
        { "the last point stays",              gridPoint (panel, 12, 4), { { 0, 0 }, { 6, 4 }, { 12, 4 } } },
        { "a middle point goes",               gridPoint (panel, 6, 4),  { { 0, 0 }, { 12, 4 } } },
        { "a new point, off the grid a little", gridPoint (panel, 3, 8) + juce::Point<int> (columnStep / 3, -rowStep / 3),
                                                                          { { 0, 0 }, { 3, 8 }, { 12, 4 } } },
        { "a tie goes to the first column and row", gridPoint (panel, 4, 2) + juce::Point<int> (columnStep / 2, -rowStep / 2),
                                                                          { { 0, 0 }, { 3, 8 }, { 4, 2 }, { 12, 4 } } },
        { "one point a column",                gridPoint (panel, 3, 0),  { { 0, 0 }, { 3, 0 }, { 4, 2 }, { 12, 4 } } },
        { "the first column's point is replaced when another row is clicked",
                                               gridPoint (panel, 0, 12), { { 0, 12 }, { 3, 0 }, { 4, 2 }, { 12, 4 } } },
    };

    for (const auto& c : cases)
    {
        panel.clickAt (c.at);
        EXPECT_EQ (gridOf (panel), c.expected) << c.what;
    }
}

TEST (EffectPointsEditor, TheEffectIsNoneForAnEmptyOrFlatGridAndOfTheWorkingKindOtherwise)
{
    EffectPointsEditor bend (nullptr, {}, false, curveOf<EffectBend> ({ { 0, 0 }, { 12, 0 } }));
    EXPECT_EQ (bend.getEditorPanel().getEffect(), nullptr);

    bend.getEditorPanel().clickAt (gridPoint (bend.getEditorPanel(), 6, 3));
    const auto curve = bend.getEditorPanel().getEffect();
    ASSERT_NE (curve, nullptr);
    EXPECT_NE (dynamic_cast<EffectBend*> (curve.get()), nullptr);
    EXPECT_EQ (pointsOf (curve), (Points { { 0, 0 }, { 6, 3 }, { 12, 0 } }));

    EffectPointsEditor bar (nullptr, {}, true, curveOf<EffectTremoloBar> ({ { 0, 0 }, { 12, 0 } }));
    auto& panel = bar.getEditorPanel();
    panel.clickAt (gridPoint (panel, 9, -12));
    const auto dive = panel.getEffect();
    ASSERT_NE (dynamic_cast<EffectTremoloBar*> (dive.get()), nullptr);
    EXPECT_EQ (pointsOf (dive), (Points { { 0, 0 }, { 9, -12 }, { 12, 0 } }));
}

TEST (EffectPointsEditor, AReleasedMouseClickOnTheWindowEditsTheGrid)
{
    EffectPointsEditor editor (nullptr, bendPresets(), false, nullptr);
    pvl::test::ui::TestWindow window (editor, editor.getWidth(), editor.getHeight());
    auto& panel = editor.getEditorPanel();

    pvl::test::ui::mouse::click (panel, gridPoint (panel, 6, 4));
    EXPECT_EQ (gridOf (panel), (Points { { 0, 0 }, { 12, 4 } }));

    pvl::test::ui::mouse::moveTo (panel, gridPoint (panel, 12, 4) + juce::Point<int> (3, 2));
    EXPECT_EQ (panel.getHighlightedPoint(), 1);
    pvl::test::ui::mouse::moveAway (panel);
}

//==============================================================================
namespace effect_editors_test
{
    class EffectEditorPictures : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override   { pvl::test::ui::useTheme (GetParam()); }

        ::testing::AssertionResult matches (juce::Component& c, const char* name)
        {
            const auto image = pvl::test::ui::renderComponent (c, pvl::test::ui::theme (GetParam()).windowBackgroundColour);
            return pvl::test::picture::matchesGolden (image, juce::String (name) + "_" + pvl::test::ui::themeName (GetParam()),
                                                      { "tests/commands/dialogs/golden", "commands_dialogs_failed_pictures" });
        }
    };
}

TEST_P (EffectEditorPictures, BendAndTremoloBarGrids)
{
    EffectPointsEditor bend (nullptr, bendPresets(), false, curveOf<EffectBend> ({ { 0, 0 }, { 3, 4 }, { 6, 4 }, { 9, 0 }, { 12, 0 } }));
    EXPECT_TRUE (matches (bend, "bend_editor"));

    EffectPointsEditor bar (nullptr, {}, true, curveOf<EffectTremoloBar> ({ { 0, 0 }, { 9, -8 }, { 12, -8 } }));
    EXPECT_TRUE (matches (bar, "tremolo_bar_editor"));
}

TEST_P (EffectEditorPictures, GraceHarmonicTrillAndTremoloPickingEditors)
{
    auto note = noteWithFret (5);
    GraceEditor grace (nullptr, note);
    EXPECT_TRUE (matches (grace, "grace_editor"));
    HarmonicEditor harmonic (nullptr, note);
    harmonic.getKindButtons().setSelectedId (EffectHarmonic::artificial, juce::sendNotification);
    EXPECT_TRUE (matches (harmonic, "harmonic_editor"));
    TrillEditor trill (nullptr, note);
    EXPECT_TRUE (matches (trill, "trill_editor"));
    TremoloPickingEditor picking (nullptr, note);
    EXPECT_TRUE (matches (picking, "tremolo_picking_editor"));
}

INSTANTIATE_TEST_SUITE_P (Themes, EffectEditorPictures, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (pvl::test::ui::themeName (info.param)); });

//==============================================================================
TEST (GraceEditor, StartsFromTheNotesGraceOrFromItsFretAndTheDefaults)
{
    struct Case { const char* what; bool hasGrace; int fret, duration, dynamic, transition; bool onBeat, dead;
                  int expectFret, expectValue, expectDynamic, expectPosition, expectTransition; bool expectDead; };
    const Case cases[] = {
        { "no grace",            false, 0, 0, 0, 0, false, false,  7, 16, 79, 0, 0, false },
        { "thirty-second grace", true,  3, 2, 111, 2, true, true,  3, 32, 111, 1, 2, true },
        { "sixty-fourth grace",  true,  0, 1, 15, 3, false, false, 0, 64, 15, 0, 3, false },
        { "any other code",      true,  24, 3, 47, 1, false, false, 24, 16, 47, 0, 1, false },
    };

    for (const auto& c : cases)
    {
        auto note = noteWithFret (7);

        if (c.hasGrace)
        {
            auto grace = factory().createEffectGrace();
            grace->setFret (c.fret);
            grace->setDuration (c.duration);
            grace->setDynamic (c.dynamic);
            grace->setTransition (c.transition);
            grace->setOnBeat (c.onBeat);
            grace->setDead (c.dead);
            note->getEffect().setGrace (grace);
        }

        GraceEditor editor (nullptr, note);
        EXPECT_EQ (editor.getFretList().getFret(), c.expectFret) << c.what;
        EXPECT_EQ (editor.getDurationButtons().getSelectedDuration().getValue(), c.expectValue) << c.what;
        EXPECT_EQ (editor.getDynamicButtons().getSelectedId(), c.expectDynamic) << c.what;
        EXPECT_EQ (editor.getPositionButtons().getSelectedId(), c.expectPosition) << c.what;
        EXPECT_EQ (editor.getTransitionButtons().getSelectedId(), c.expectTransition) << c.what;
        EXPECT_EQ (editor.getDeadNoteButton().getToggleState(), c.expectDead) << c.what;
    }
}

TEST (HarmonicEditor, KindsFillTheNodeListAndTheNotesNodeIsSelectedForItsOwnKind)
{
    auto note = noteWithFret (5);
    auto harmonic = factory().createEffectHarmonic();
    harmonic->setType (EffectHarmonic::pinch);
    harmonic->setData (3);
    note->getEffect().setHarmonic (harmonic);

    HarmonicEditor editor (nullptr, note);
    EXPECT_EQ (editor.getKindButtons().getSelectedId(), (int) EffectHarmonic::pinch);
    EXPECT_EQ (editor.getNodeList().getNumItems(), 6);
    EXPECT_EQ (editor.getNodeList().getItemText (3), "P.H (7)");
    EXPECT_EQ (editor.getNodeList().getSelectedId(), 4);

    editor.getKindButtons().getButtonForId (EffectHarmonic::artificial)->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (editor.getNodeList().getItemText (0), "A.H (12)");
    EXPECT_EQ (editor.getNodeList().getSelectedId(), 1);
    EXPECT_TRUE (editor.getNodeList().isEnabled());

    editor.getKindButtons().getButtonForId (EffectHarmonic::natural)->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (editor.getNodeList().getNumItems(), 0);
    EXPECT_FALSE (editor.getNodeList().isEnabled());

    HarmonicEditor plain (nullptr, noteWithFret (0));
    EXPECT_EQ (plain.getKindButtons().getSelectedId(), (int) EffectHarmonic::natural);
}

TEST (TrillAndTremoloPickingEditors, StartFromTheNoteAndKeepTheDurationsMarks)
{
    auto note = noteWithFret (9);
    {
        TrillEditor editor (nullptr, note);
        EXPECT_EQ (editor.getFretList().getFret(), 9);
        EXPECT_EQ (editor.getSpeedButtons().getSelectedDuration().getValue(), 64);
        TremoloPickingEditor picking (nullptr, note);
        EXPECT_EQ (picking.getDurationButtons().getSelectedDuration().getValue(), 32);
        EXPECT_EQ (picking.getDurationButtons().getNumButtons(), 3);
    }

    auto trill = factory().createEffectTrill();
    trill->setFret (11);
    trill->getDuration() = Duration (Duration::thirtySecond, true, false, DivisionType (3, 2));
    note->getEffect().setTrill (trill);

    TrillEditor editor (nullptr, note);
    EXPECT_EQ (editor.getFretList().getFret(), 9) << "the list starts at the note's own fret";
    const auto speed = editor.getSpeedButtons().getSelectedDuration();
    EXPECT_TRUE (speed.equals (trill->getDuration()));

    // Another speed chosen by the user is a plain one.
    editor.getSpeedButtons().getButtonForId (Duration::sixteenth)->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (editor.getSpeedButtons().getSelectedDuration().equals (Duration (Duration::sixteenth)));
}
