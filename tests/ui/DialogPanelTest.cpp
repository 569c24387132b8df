#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "support/TestHelpers.h"
#include "ui/AppDialogPanel.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/DocBase.h"
#include "ui/FullClientDialog.h"
#include "ui/PresetsDialog.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace dialog_panel_test
{
    /** A panel that records its handlers and answers isInputValid as told. */
    struct RecordingPanel : cmn::AppDialogPanel
    {
        RecordingPanel (unsigned flags) : cmn::AppDialogPanel ("panel", flags) {}

        std::pair<int, int> layoutContent (int width) override  { return { width, 50 }; }
        bool isInputValid() override                            { return valid; }
        void onOk() override                                    { calls += "ok "; }
        void onApply() override                                 { calls += "apply "; }
        void onReset() override                                 { calls += "reset "; }
        void onClear() override                                 { calls += "clear "; }
        void onCancel() override                                { calls += "cancel "; }

        bool valid = true;
        juce::String calls;
    };

    /** Presets kept in memory, names compared ignoring case like a case-blind store. */
    struct MemoryPresets : cmn::PresetsDialog
    {
        explicit MemoryPresets (juce::StringArray stored) : cmn::PresetsDialog ("Equalizer"), store (std::move (stored)) {}

        void fillPresetNames() override                         { names = store; }
        void presetsChanged() override                          { ++changes; }
        bool savePreset (const juce::String& n) override        { store.removeString (n, true); store.add (n); saved.add (n); return true; }
        bool loadPreset (const juce::String& n) override        { loaded.add (n); return n.isNotEmpty(); }
        bool deletePreset (const juce::String& n) override      { store.removeString (n, true); return true; }

        juce::StringArray store, saved, loaded;
        int changes = 0;
    };

    struct PanelTestApp : cmn::AppBase
    {
        int getResourceCount() const override { return 0; }
    };

    int openModals()    { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    /** Answers the question box that the app posted. */
    bool answerQuestion (int answer)
    {
        if (! runMessageLoopUntil ([] { return findOnDesktop<juce::AlertWindow>() != nullptr; }, 5000))
            return false;

        findOnDesktop<juce::AlertWindow>()->exitModalState (answer);
        runMessageLoopFor (30);
        return true;
    }
}

using namespace dialog_panel_test;

TEST (AppDialogPanel, TheFlagsChooseTheButtonsAndTheDefault)
{
    useTheme (false);

    struct FlagCase { unsigned flags; const char* row; const char* defaultButton; };
    const FlagCase cases[] =
    {
        { 0,           "",                 nullptr },
        { 1 | 2 | 16,  "OK Apply Cancel",  "Apply" },
        { 32,          "Close",            "Close" },
        { 1 | 4 | 8,   "OK Reset Clear",   "OK" },
        { 63,          "OK Apply Reset Clear Cancel Close", "Apply" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        cmn::AppDialogPanel panel ("p", c.flags);
        juce::StringArray row;

        for (auto* b : panel.getButtonRow())
            row.add (b->getButtonText());

        EXPECT_EQ (row.joinIntoString (" "), c.row);
        EXPECT_EQ (panel.getDefaultButton() == nullptr ? juce::String() : panel.getDefaultButton()->getButtonText(),
                   juce::String (c.defaultButton == nullptr ? "" : c.defaultButton));
    }

    // No buttons: exactly the content's size, and Return is left to others.
    cmn::AppDialogPanel bare ("bare", 0);
    bare.updateSize();
    EXPECT_EQ (bare.getWidth(), 300);
    EXPECT_EQ (bare.getHeight(), 0);
    EXPECT_FALSE (bare.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (AppDialogPanel, TheRowIsCentredBelowTheContentWithBoundedGaps)
{
    useTheme (false);
    const auto h = cmn::uiScaleX (1.8f), w = cmn::uiScaleX (5.0f), m = cmn::uiScaleX (0.4f), g = cmn::uiScaleY (0.52f);

    RecordingPanel panel (1 | 16);
    auto size = panel.getMinimumButtonsWidth (10);
    EXPECT_EQ (size.first, 3 * g + 2 * w);           // raised to the row's minimum
    EXPECT_EQ (size.second, 50 + h + 2 * m);

    size = panel.getMinimumButtonsWidth (2000);      // very wide: gaps of at most H, row centred
    auto* a = panel.getButtonRow()[0];
    auto* b = panel.getButtonRow()[1];
    EXPECT_EQ (b->getX() - a->getRight(), h);
    EXPECT_EQ (a->getX(), (2000 - h - 2 * w) / 2);
    EXPECT_EQ (a->getY(), 50 + m);
    EXPECT_EQ (a->getWidth(), w);
    EXPECT_EQ (a->getHeight(), h);
}

TEST (AppDialogPanel, ButtonsRunTheirHandlersAndCloseTheDialogAroundThePanel)
{
    useTheme (false);

    struct ClickCase { unsigned flags; const char* button; bool valid; const char* calls; bool closes; };
    const ClickCase cases[] =
    {
        { 1 | 16, "OK",     true,  "ok ",     true },
        { 1 | 16, "OK",     false, "",        false },
        { 2,      "Apply",  false, "",        false },
        { 4 | 16, "Reset",  true,  "reset ",  false },
        { 8,      "Clear",  false, "clear ",  true },
        { 16,     "Cancel", true,  "cancel ", true },
        { 32,     "Return", true,  "cancel ", true },   // Close is the default button
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " valid " + juce::String ((int) c.valid));
        juce::Component parent;
        parent.setSize (500, 400);
        TestWindow window (parent, 500, 400);

        auto* panel = new RecordingPanel (c.flags);
        panel->valid = c.valid;
        panel->updateSize();
        juce::Component::SafePointer<RecordingPanel> alive (panel);
        auto dialog = cmn::FullClientDialog::launch (parent, "Dialog", panel, true, true, 0.25f);

        if (juce::String (c.button) == "Return")
        {
            EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        }
        else
        {
            for (auto* b : panel->getButtonRow())
                if (b->getButtonText() == c.button)
                    panel->buttonClicked (b);
        }

        EXPECT_EQ (panel->calls, c.calls);
        runMessageLoopFor (30);
        EXPECT_EQ (dialog == nullptr, c.closes);
        EXPECT_EQ (alive == nullptr, c.closes);

        if (dialog != nullptr)
            dialog->exitModalState (0);

        runMessageLoopFor (10);
    }
}

TEST (PresetsDialog, ProposesAFreeNameIgnoringCaseAndLaysOutItsChildren)
{
    useTheme (false);
    MemoryPresets dialog ({ "Equalizer Settings 1", "equalizer settings 2" });
    dialog.initialise();

    EXPECT_EQ (dialog.getName(), "Equalizer Presets");
    EXPECT_EQ (dialog.getNameEditor().getText(), "Equalizer Settings 3");
    EXPECT_EQ (dialog.getBounds().getWidth(), 392);
    EXPECT_EQ (dialog.getBounds().getHeight(), 400);
    EXPECT_EQ (dialog.getList().getBounds(), juce::Rectangle<int> (24, 178, 344, 160));
    EXPECT_EQ (dialog.getDeleteButton().getBounds(), juce::Rectangle<int> (208, 352, 150, 31));
    EXPECT_EQ (dialog.getList().getNumRows(), 2);
    EXPECT_EQ (dialog.getList().getTextForId (2), "equalizer settings 2");
    EXPECT_FALSE (dialog.getLoadButton().isEnabled());
    EXPECT_FALSE (dialog.getDeleteButton().isEnabled());

    // Selecting a row fills the editor and enables load and delete.
    dialog.getList().selectItemById (1, true);
    EXPECT_EQ (dialog.getNameEditor().getText(), "Equalizer Settings 1");
    EXPECT_TRUE (dialog.getLoadButton().isEnabled());
    dialog.buttonClicked (&dialog.getLoadButton());
    EXPECT_EQ (dialog.loaded.joinIntoString ("|"), "Equalizer Settings 1");
}

TEST (PresetsDialog, SavingOverAnExistingNameAsksFirstEvenWhenOnlyTheCaseDiffers)
{
    useTheme (false);
    PanelTestApp app;
    cmn::AppGlobalHook::setInstance (&app);

    // A new name saves at once.
    {
        MemoryPresets dialog ({ "Equalizer Settings 1" });
        dialog.initialise();
        dialog.getNameEditor().setText ("Fresh", false);
        dialog.buttonClicked (&dialog.getSaveButton());
        EXPECT_EQ (dialog.saved.joinIntoString ("|"), "Fresh");
        EXPECT_EQ (dialog.changes, 1);
    }

    // A name that matches ignoring case asks; any answer but 1 stores nothing, 1 stores.
    for (int answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        MemoryPresets dialog ({ "Equalizer Settings 1" });
        dialog.initialise();
        dialog.getNameEditor().setText ("equalizer settings 1", false);
        dialog.buttonClicked (&dialog.getSaveButton());
        EXPECT_TRUE (dialog.saved.isEmpty());
        ASSERT_TRUE (answerQuestion (answer));
        EXPECT_EQ (dialog.saved.size(), answer);
        EXPECT_EQ (dialog.store.size(), 1);
    }

    // A delete asks, then renumbers the list with nothing selected.
    MemoryPresets dialog ({ "A", "B", "C" });
    dialog.initialise();
    dialog.getList().selectItemById (2, true);
    dialog.buttonClicked (&dialog.getDeleteButton());
    ASSERT_TRUE (answerQuestion (1));
    EXPECT_EQ (dialog.getNames().joinIntoString ("|"), "A|C");
    EXPECT_EQ (dialog.getList().getTextForId (2), "C");
    EXPECT_EQ (dialog.getList().getSelectedItemId(), -1);
    EXPECT_FALSE (dialog.getDeleteButton().isEnabled());

    // A question answered after the dialog went is ignored.
    {
        auto gone = std::make_unique<MemoryPresets> (juce::StringArray { "A" });
        gone->initialise();
        gone->getList().selectItemById (1, true);
        gone->buttonClicked (&gone->getDeleteButton());
        gone.reset();
        ASSERT_TRUE (answerQuestion (1));
    }

    cmn::AppGlobalHook::setInstance (nullptr);
}

TEST (DocBase, ChangeMessagesFollowTheFlag)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    auto doc = std::make_shared<cmn::DocBase>();
    Counter counter;
    doc->addChangeListener (&counter);

    doc->setChanged (true);
    runMessageLoopFor (10);
    doc->setChanged (true);
    runMessageLoopFor (10);
    EXPECT_EQ (counter.count, 1);
    EXPECT_TRUE (doc->isModified());

    doc->setModified();
    runMessageLoopFor (10);
    doc->setModified();
    runMessageLoopFor (10);
    EXPECT_EQ (counter.count, 3);

    doc->setChanged (false);
    runMessageLoopFor (10);
    EXPECT_EQ (counter.count, 4);
    EXPECT_FALSE (doc->isModified());
    doc->removeChangeListener (&counter);
}
