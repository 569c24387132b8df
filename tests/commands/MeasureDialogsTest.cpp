#include "CommandTestSupport.h"

#include "commands/dialogs/ClefPanel.h"
#include "commands/edit/AddMeasureAction.h"
#include "commands/edit/ChangeAltRepeatAction.h"
#include "commands/edit/ChangeClefAction.h"
#include "commands/edit/ChangeCloseRepeatAction.h"
#include "commands/edit/ChangeKeySignAction.h"
#include "commands/edit/PasteSpecialAction.h"
#include "commands/edit/ChangeTempoAction.h"
#include "commands/edit/ChangeTimeSignatureAction.h"
#include "commands/edit/AddMarkerAction.h"
#include "commands/edit/EditMarkerAction.h"
#include "commands/edit/EditMarkerDialog.h"
#include "commands/edit/RemoveMarkerAction.h"
#include "commands/edit/GotoAction.h"
#include "platform/Clock.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace measure_dialogs_test
{
    using namespace pvl;
    using pvl::test::buttonNamed;
    using pvl::test::drainMessages;

    /** A song of 14 measures on two tracks, the caret in measure 2 of track 1, and the contexts
        the dialogs post. */
    struct MeasureDialogs : public ::testing::Test, public pvl::test::ManagerFixture, public pvl::test::DialogButtonPresser
    {
        MeasureDialogs() : DialogButtonPresser (*manager)
        {
            useTheme (false);
            doc->setSong (pvl::test::makeSong (*doc->getSongManager(), 14, 2));
            doc->getCaret()->setPosition (1, 960 + 3840, 1, 95);
        }

        std::shared_ptr<Measure> caretMeasure()     { return doc->getCaret()->getMeasure(); }

        void addMarker (int measureNumber, const juce::String& text)
        {
            auto marker = doc->getSongFactory().createMarker();
            marker->setText (text);
            doc->getSong()->getMeasureHeader (measureNumber - 1)->setMarker (marker);
        }
    };

    //==============================================================================
    TEST (KeySignaturePreview, AccidentalsStandOnTheStepsOfTheirClef)
    {
        using D = ChangeKeySignAction::Dialog;
        struct Case { int clef, key; std::vector<int> steps; };
        const Case cases[] {
            { 2, 10, { 7, 4, 8 } },                     // three flats in the bass clef
            { 1, 2,  { 1, 4 } },                        // two sharps in the treble clef
            { 1, 14, { 5, 2, 6, 3, 7, 4, 8 } },
            { 3, 7,  { 7, 3, 6, 2, 5, 1, 4 } },
            { 4, 8,  { 6 } },
            { 1, 0,  {} }, { 5, 3, {} }, { 0, 3, {} }, { 2, 15, {} }, { 2, -1, {} },
        };

        for (const auto& c : cases)
            EXPECT_EQ (D::getAccidentalSteps (c.clef, c.key), c.steps) << "clef " << c.clef << ", key " << c.key;
    }

    TEST_F (MeasureDialogs, KeyDialogStartsFromTheMeasureAndSwitchesTheModeKeepingTheKey)
    {
        caretMeasure()->setKeySignature (2 | Measure::minorKeyFlag);             // Bm
        ChangeKeySignAction::Dialog dialog (doc.get(), -1, -1, -1);

        EXPECT_EQ (dialog.getTrackNumber(), 1);
        EXPECT_EQ (dialog.getMeasureNumber(), 2);
        EXPECT_TRUE (dialog.getMinorToggle().getToggleState());
        ASSERT_EQ (dialog.getKeyList().getNumItems(), 15);
        EXPECT_EQ (dialog.getKeyList().getItemText (0), "Abm (bbbbbbb)");
        EXPECT_EQ (dialog.getKeyList().getText(), "Bm (##)");
        EXPECT_EQ (dialog.getSelectedKey(), 2 | Measure::minorKeyFlag);

        // The same key as the measure's posts nothing.
        EXPECT_EQ ((press<ChangeKeySignAction::ActionContext> (dialog, "Apply")), nullptr);
        EXPECT_TRUE (posts.contexts.empty());

        TestWindow window (dialog, dialog.getWidth(), dialog.getHeight());
        mouse::click (dialog.getMajorToggle(), { 8, dialog.getMajorToggle().getHeight() / 2 });
        drainMessages();
        EXPECT_FALSE (dialog.getMinorToggle().getToggleState());
        EXPECT_EQ (dialog.getKeyList().getText(), "D (##)");
        EXPECT_EQ (dialog.getKeyList().getItemText (7), "C (Natural)");

        const auto major = press<ChangeKeySignAction::ActionContext> (dialog, "Apply");
        ASSERT_NE (major, nullptr);
        EXPECT_EQ (major->key, 2);
        EXPECT_EQ (major->trackNumber, 1);
        EXPECT_EQ (major->measureNumber, 2);

        dialog.getKeyList().setSelectedId (1, juce::sendNotificationSync);      // seven flats
        EXPECT_EQ (dialog.getSelectedKey(), 14);
        dialog.fillKeyList (99);                                               // not listed: the first item
        EXPECT_EQ (dialog.getKeyList().getSelectedId(), 1);
    }

    TEST_F (MeasureDialogs, TimeSignatureDialogStepsAndDragsTheDenominatorThroughNoteValues)
    {
        auto& signature = caretMeasure()->getHeader()->getTimeSignature();
        signature.setNumerator (6);
        signature.getDenominator().setValue (8);

        ChangeTimeSignatureAction::Dialog dialog (doc.get(), -1, 4);
        auto& slider = dialog.getDenominatorSlider();
        EXPECT_EQ (dialog.getStartNumerator(), 6);
        EXPECT_EQ (slider.getValue(), 8.0);

        TestWindow window (dialog, dialog.getWidth(), dialog.getHeight());
        slider.grabKeyboardFocus();
        drainMessages();

        pressKey (slider, juce::KeyPress (juce::KeyPress::upKey));
        EXPECT_EQ (slider.getValue(), 16.0);
        pressKey (slider, juce::KeyPress (juce::KeyPress::downKey));
        pressKey (slider, juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (slider.getValue(), 4.0);

        // A drag takes the largest note value not above the pointer.
        slider.setValue (8.0, juce::dontSendNotification);
        const auto y = slider.getHeight() / 2;
        const auto xOf = [&slider] (double v) { return juce::roundToInt (slider.getPositionOfValue (v)); };
        mouse::press (slider, { xOf (8.0), y });
        mouse::press (slider, { xOf (12.0), y });
        mouse::release (slider, { xOf (12.0), y });
        drainMessages();
        EXPECT_EQ (slider.getValue(), 8.0);

        EXPECT_EQ ((press<ChangeTimeSignatureAction::ActionContext> (dialog, "Apply")), nullptr);     // unchanged

        slider.setValue (16.0, juce::dontSendNotification);
        dialog.getNumeratorSlider().setValue (7.0, juce::dontSendNotification);
        const auto changed = press<ChangeTimeSignatureAction::ActionContext> (dialog, "Apply");
        ASSERT_NE (changed, nullptr);
        EXPECT_EQ (changed->numerator, 7);
        EXPECT_EQ (changed->denominator, 16);
    }

    TEST_F (MeasureDialogs, TempoDialogTakesATempoFromTheFifthTapAndSkipsAnUnchangedRunToTheNextValue)
    {
        plat::ManualClock clock;
        plat::ScopedClock installed (clock);
        caretMeasure()->getHeader()->getTempo().setValue (90);

        ChangeTempoAction::Dialog dialog (doc.get(), -1);
        EXPECT_EQ (dialog.getStartTempo(), 90);
        EXPECT_EQ (dialog.getTempoSlider().getValue(), 90.0);
        EXPECT_EQ (dialog.getOption(), (int) ApplyOptionsDialog::toWholeSong);

        // The time the dialog stood open before the first tap is no beat.
        clock.advance (500);

        for (int tap = 1; tap <= 4; ++tap)
        {
            dialog.getTapButton().triggerClick();
            drainMessages();
            EXPECT_EQ (dialog.getTempoSlider().getValue(), 90.0) << "tap " << tap;
            clock.advance (500);
        }

        dialog.getTapButton().triggerClick();
        drainMessages();
        EXPECT_EQ (dialog.getTempoSlider().getValue(), 120.0);

        dialog.getTempoSlider().setValue (90.0, juce::dontSendNotification);
        dialog.setOption (ApplyOptionsDialog::tillNextValue);
        EXPECT_EQ ((press<ChangeTempoAction::ActionContext> (dialog, "Apply")), nullptr);
        EXPECT_TRUE (posts.contexts.empty());

        dialog.setOption (ApplyOptionsDialog::toWholeSong);
        const auto whole = press<ChangeTempoAction::ActionContext> (dialog, "Apply");
        ASSERT_NE (whole, nullptr);
        EXPECT_EQ (whole->tempo, 90);
        EXPECT_EQ (whole->applyOption, (int) ApplyOptionsDialog::toWholeSong);
        EXPECT_EQ (whole->measureNumber, -1);
    }

    TEST_F (MeasureDialogs, GotoDigitsTypedWithinHalfASecondMakeOneMeasureNumber)
    {
        plat::ManualClock clock (100000);
        plat::ScopedClock installed (clock);

        GotoAction::Dialog dialog (doc.get());
        drainMessages();                                        // the mode list fills the targets
        auto& targets = dialog.getTargetList();
        EXPECT_EQ (dialog.getModeList().getNumItems(), 1);      // no marker: no label mode
        EXPECT_EQ (dialog.getModeList().getText(), "Go To Measure");
        EXPECT_EQ (dialog.getCaption().getText(), "Measure:");
        ASSERT_EQ (targets.getNumItems(), 14);
        EXPECT_EQ (targets.getSelectedId(), 2);                 // the caret's measure

        TestWindow window (dialog, dialog.getWidth(), dialog.getHeight());
        dialog.grabKeyboardFocus();
        drainMessages();

        struct Step { double waitMs; juce::juce_wchar digit; int selected; };
        const Step steps[] {
            { 1000, '1', 1 }, { 300, '2', 12 },                 // within 500 ms: 12
            { 600,  '2', 2 },                                   // 600 ms later: a new number
            { 100,  '9', 2 },                                   // 29 is beyond the song
            { 700,  '0', 2 },                                   // 0 selects nothing
        };

        for (const auto& s : steps)
        {
            clock.advance (s.waitMs);
            pressKey (dialog, juce::KeyPress (s.digit, 0, s.digit));
            EXPECT_EQ (targets.getSelectedId(), s.selected) << "digit " << (char) s.digit;
        }

        targets.setSelectedId (12, juce::dontSendNotification);
        const auto go = press<GotoAction::ActionContext> (dialog, "OK");
        ASSERT_NE (go, nullptr);
        EXPECT_EQ (go->measureNumber, 12);
    }

    TEST_F (MeasureDialogs, GotoOffersLabelsOnlyWithMarkersAndIgnoresDigitsThere)
    {
        plat::ManualClock clock (200000);
        plat::ScopedClock installed (clock);
        addMarker (3, "Verse");
        addMarker (9, "Chorus");

        GotoAction::Dialog dialog (doc.get());
        drainMessages();
        ASSERT_EQ (dialog.getModeList().getNumItems(), 2);
        EXPECT_EQ (dialog.getModeList().getItemText (1), "Go To Label");
        EXPECT_EQ (dialog.getTargetList().getItemText (2), "Measure 3 - Verse");

        dialog.getModeList().setSelectedId (GotoAction::Dialog::labelMode, juce::sendNotificationSync);
        EXPECT_EQ (dialog.getCaption().getText(), "Label:");
        ASSERT_EQ (dialog.getTargetList().getNumItems(), 2);
        EXPECT_EQ (dialog.getTargetList().getItemText (1), "Measure 9 - Chorus");
        EXPECT_EQ (dialog.getTargetList().getSelectedId(), 3);

        dialog.typeDigit (9);
        EXPECT_EQ (dialog.getTargetList().getSelectedId(), 3);
    }

    TEST_F (MeasureDialogs, ClefDialogRunsTheChosenClefOnly)
    {
        caretMeasure()->setClef (Measure::bassClef);
        ChangeClefAction::Dialog dialog (doc.get(), "Clef", cmn::AppDialogPanel::applyButton, Measure::bassClef);
        dialog.setContent (std::make_unique<ClefPanel> (Measure::bassClef));
        auto& panel = *dynamic_cast<ClefPanel*> (dialog.getContent());
        ASSERT_EQ (panel.getClefList().getNumItems(), 4);
        EXPECT_EQ (panel.getClefList().getText(), Measure::getClefName (Measure::bassClef));

        EXPECT_EQ ((press<ChangeClefAction::ActionContext> (dialog, "Apply")), nullptr);     // unchanged

        panel.getClefList().setSelectedId (4, juce::sendNotificationSync);
        const auto alto = press<ChangeClefAction::ActionContext> (dialog, "Apply");
        ASSERT_NE (alto, nullptr);
        EXPECT_EQ (alto->clef, 4);
    }

    TEST_F (MeasureDialogs, RepeatDialogsStartFromTheMeasureAndPostOnlyChanges)
    {
        auto header = doc->getSong()->getMeasureHeader (1);
        header->setAlternateEndings (0x2);

        ChangeAltRepeatAction::Dialog endings (doc.get(), -1);
        EXPECT_EQ (endings.getMeasureNumber(), 2);
        EXPECT_TRUE (endings.getEndingToggle (2).getToggleState());
        EXPECT_FALSE (endings.getEndingToggle (1).getToggleState());
        EXPECT_EQ ((press<ChangeAltRepeatAction::ActionContext> (endings, "Apply")), nullptr);

        // Toggles are independent: ticking 1 and 3 (and unticking 2) gives mask 5.
        TestWindow window (endings, endings.getWidth(), endings.getHeight());
        for (int ending : { 1, 3, 2 })
            mouse::click (endings.getEndingToggle (ending), { 8, endings.getEndingToggle (ending).getHeight() / 2 });
        drainMessages();
        const auto applied = press<ChangeAltRepeatAction::ActionContext> (endings, "Apply");
        ASSERT_NE (applied, nullptr);
        EXPECT_EQ (applied->mask, 5);
        EXPECT_EQ (applied->measureNumber, 2);
        const auto cleared = press<ChangeAltRepeatAction::ActionContext> (endings, "Clear");
        ASSERT_NE (cleared, nullptr);
        EXPECT_EQ (cleared->mask, 0);

        // No closing repeat: the slider starts at its minimum, 2 plays; Apply stores count 1.
        ChangeCloseRepeatAction::Dialog closing (doc.get(), 3);
        EXPECT_EQ (closing.getPlaysSlider().getValue(), 2.0);
        EXPECT_EQ ((press<ChangeCloseRepeatAction::ActionContext> (closing, "Clear")), nullptr);
        const auto once = press<ChangeCloseRepeatAction::ActionContext> (closing, "Apply");
        ASSERT_NE (once, nullptr);
        EXPECT_EQ (once->count, 1);
        EXPECT_EQ (once->measureNumber, 3);

        doc->getSong()->getMeasureHeader (2)->setCloseRepeat (3);
        ChangeCloseRepeatAction::Dialog three (doc.get(), 3);
        EXPECT_EQ (three.getPlaysSlider().getValue(), 4.0);
        EXPECT_EQ ((press<ChangeCloseRepeatAction::ActionContext> (three, "Apply")), nullptr);
        const auto removed = press<ChangeCloseRepeatAction::ActionContext> (three, "Clear");
        ASSERT_NE (removed, nullptr);
        EXPECT_EQ (removed->count, 0);
    }

    TEST_F (MeasureDialogs, AddMeasureAndSpecialPastePostTheirChoices)
    {
        AddMeasureAction::Dialog add (doc.get());
        ASSERT_EQ (add.getPositionList().getNumItems(), 3);
        EXPECT_EQ (add.getPositionList().getText(), "Add after the current");
        EXPECT_EQ (add.getCountSlider().getValue(), 1.0);
        EXPECT_EQ (add.getCountSlider().getMaximum(), 128.0);

        add.getCountSlider().setValue (3.0, juce::dontSendNotification);
        add.getPositionList().setSelectedId (1, juce::dontSendNotification);
        const auto added = press<AddMeasureAction::ActionContext> (add, "Apply");
        ASSERT_NE (added, nullptr);
        EXPECT_EQ (added->position, 1);
        EXPECT_EQ (added->count, 3);

        PasteSpecialAction::Dialog paste (doc.get());
        EXPECT_NE (buttonNamed (paste, "OK"), nullptr);
        EXPECT_EQ (paste.getCopiesSlider().getValue(), 1.0);
        paste.getCopiesSlider().setValue (3.0, juce::dontSendNotification);
        paste.getReplaceToggle().setToggleState (true, juce::dontSendNotification);
        const auto pasted = press<PasteSpecialAction::ActionContext> (paste, "OK");
        ASSERT_NE (pasted, nullptr);
        EXPECT_EQ (pasted->copies, 3);
        EXPECT_TRUE (pasted->replace);
    }

    TEST_F (MeasureDialogs, MarkerDialogAddsANamedBlackMarkerAndEditingMovesIt)
    {
        addMarker (3, "Verse");

        EditMarkerDialog add (doc.get(), AddMarkerAction::actionId, -1);
        EXPECT_EQ (add.getButtonRow().size(), 2);
        EXPECT_EQ (add.getDialogMeasure(), 2);                          // the caret's
        ASSERT_EQ (add.getMeasureList().getNumItems(), 14);
        EXPECT_EQ (add.getMeasureList().getItemText (2), "Measure 3 - Verse");
        EXPECT_TRUE (add.getTitleEditor().getText().isEmpty());

        // Choosing a measure with a marker shows its text; the names menu fills the title.
        add.getMeasureList().setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (add.getTitleEditor().getText(), "Verse");
        add.getMeasureList().setSelectedId (5, juce::sendNotificationSync);
        EXPECT_TRUE (add.getTitleEditor().getText().isEmpty());
        add.choosePredefinedName (3);
        EXPECT_EQ (add.getTitleEditor().getText(), "Chorus");
        EXPECT_EQ (add.makeNamesMenu().getNumItems(), 6);

        const auto added = press<AddMarkerAction::ActionContext> (add, "Apply");
        ASSERT_NE (added, nullptr);
        EXPECT_EQ (added->measureNumber, 5);
        EXPECT_EQ (added->text, "Chorus");
        EXPECT_TRUE (added->letter.isEmpty());
        EXPECT_EQ (added->colour, 0xff000000u);

        EditMarkerDialog edit (doc.get(), EditMarkerAction::actionId, 3);
        EXPECT_EQ (edit.getButtonRow().size(), 3);
        EXPECT_EQ (edit.getTitleEditor().getText(), "Verse");
        edit.getMeasureList().setSelectedId (6, juce::sendNotificationSync);
        EXPECT_EQ (edit.getTitleEditor().getText(), "Verse");          // no marker there: the start title
        const auto moved = press<EditMarkerAction::ActionContext> (edit, "Apply");
        ASSERT_NE (moved, nullptr);
        EXPECT_EQ (moved->oldMeasureNumber, 3);
        EXPECT_EQ (moved->newMeasureNumber, 6);
        EXPECT_EQ (moved->text, "Verse");

        const auto removed = press<RemoveMarkerAction::ActionContext> (edit, "Clear");
        ASSERT_NE (removed, nullptr);
        EXPECT_EQ (removed->measureNumber, 6);

        // A measure beyond the song is kept within it.
        EditMarkerDialog beyond (doc.get(), EditMarkerAction::actionId, 99);
        EXPECT_EQ (beyond.getDialogMeasure(), 14);
    }

    //==============================================================================
    /** The measure dialogs in both themes. */
    class MeasureDialogPictures : public ::testing::TestWithParam<bool>, public pvl::test::ManagerFixture
    {
    protected:
        void SetUp() override
        {
            useTheme (GetParam());
            doc->setSong (pvl::test::makeSong (*doc->getSongManager(), 4, 1));
            doc->getCaret()->setPosition (1, 960, 1, 95);
        }

        juce::Colour background() const                        { return theme (GetParam()).windowBackgroundColour; }
        juce::String golden (const juce::String& name) const    { return "command_" + name + "_" + themeName (GetParam()); }
    };

    TEST_P (MeasureDialogPictures, KeyDialogPreviewsThreeFlatsInTheBassClef)
    {
        auto measure = doc->getCaret()->getMeasure();
        measure->setClef (Measure::bassClef);
        measure->setKeySignature (10);

        ChangeKeySignAction::Dialog dialog (doc.get(), -1, -1, -1);
        EXPECT_EQ (dialog.getKeyList().getText(), "Eb (bbb)");
        EXPECT_TRUE (matchesGolden (renderComponent (dialog, background()), golden ("key_signature")));
    }

    TEST_P (MeasureDialogPictures, TempoTimeSignatureAndGotoDialogs)
    {
        ChangeTempoAction::Dialog tempo (doc.get(), 132);
        tempo.setOption (ApplyOptionsDialog::tillNextValue);
        EXPECT_TRUE (matchesGolden (renderComponent (tempo, background()), golden ("tempo")));

        ChangeTimeSignatureAction::Dialog signature (doc.get(), 7, 8);
        EXPECT_TRUE (matchesGolden (renderComponent (signature, background()), golden ("time_signature")));

        GotoAction::Dialog go (doc.get());
        drainMessages();
        EXPECT_TRUE (matchesGolden (renderComponent (go, background()), golden ("goto")));
    }

    TEST_P (MeasureDialogPictures, ClefRepeatAddMeasureAndPasteDialogs)
    {
        ChangeClefAction::Dialog clef (doc.get(), "Clef", cmn::AppDialogPanel::applyButton, Measure::trebleClef);
        clef.setContent (std::make_unique<ClefPanel> (Measure::trebleClef));
        clef.updateSize();
        EXPECT_TRUE (matchesGolden (renderComponent (clef, background()), golden ("clef")));

        doc->getSong()->getMeasureHeader (0)->setAlternateEndings (0x5);
        ChangeAltRepeatAction::Dialog endings (doc.get(), 1);
        EXPECT_TRUE (matchesGolden (renderComponent (endings, background()), golden ("alternate_endings")));

        ChangeCloseRepeatAction::Dialog closing (doc.get(), 1);
        EXPECT_TRUE (matchesGolden (renderComponent (closing, background()), golden ("closing_repeat")));

        AddMeasureAction::Dialog add (doc.get());
        EXPECT_TRUE (matchesGolden (renderComponent (add, background()), golden ("add_measure")));

        PasteSpecialAction::Dialog paste (doc.get());
        EXPECT_TRUE (matchesGolden (renderComponent (paste, background()), golden ("special_paste")));

        auto marker = doc->getSongFactory().createMarker();
        marker->setText ("Bridge");
        doc->getSong()->getMeasureHeader (0)->setMarker (marker);
        EditMarkerDialog markerDialog (doc.get(), EditMarkerAction::actionId, 1);
        EXPECT_TRUE (matchesGolden (renderComponent (markerDialog, background()), golden ("edit_marker")));
    }

    INSTANTIATE_TEST_SUITE_P (Themes, MeasureDialogPictures, ::testing::Values (false, true),
                              [] (const auto& info) { return std::string (themeName (info.param)); });
}
