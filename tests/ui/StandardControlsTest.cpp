#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/AppListBox.h"
#include "ui/AppStringListBox.h"
#include "ui/AppTextEditor.h"

using namespace pvl::test::ui;

namespace
{
    struct SelectionEvents : cmn::AppStringListBox::Listener
    {
        void selectionChanged (cmn::AppStringListBox&) override        { ++changes; }
        void itemDoubleClicked (cmn::AppStringListBox&, int row, const juce::MouseEvent&) override  { doubleClicked.add (row); }

        int changes = 0;
        juce::Array<int> doubleClicked;
    };

    /** Records the rows painted and the hover flag each was painted with. */
    struct RecordingList : cmn::AppStringListBox
    {
        void paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool selected, bool underMouse) override
        {
            if (underMouse)
                hoverPainted.add (row);

            cmn::AppStringListBox::paintListBoxItem (row, g, w, h, selected, underMouse);
        }

        juce::Array<int> hoverPainted;
    };

    /** A parent that records the keys that reach it. */
    struct KeyParent : juce::Component
    {
        bool keyPressed (const juce::KeyPress& key) override   { keys.add (key); return true; }
        juce::Array<juce::KeyPress> keys;
    };
}

TEST (AppStringListBox, KeepsIdsAndNotifiesOnlyWhenAsked)
{
    useTheme (false);
    cmn::AppStringListBox list;
    SelectionEvents events;
    list.addListener (&events);
    list.addListener (&events);

    list.setItems ({ "one", "two", "three" });
    EXPECT_EQ (list.getSelectedItemId(), -1);
    EXPECT_EQ (list.getTextForId (2), "three");
    EXPECT_EQ (list.getTextForId (7), "");
    EXPECT_EQ (list.getRowHeight(), juce::jmax (1, juce::roundToInt (1.5f * cmn::getAppLookAndFeel().font.getHeight())));

    list.addItem ("forty", 40);
    list.updateContent();
    list.selectItemById (40, true);
    EXPECT_EQ (list.getSelectedItemId(), 40);
    EXPECT_EQ (events.changes, 1) << "a listener added twice hears once";

    list.selectItemById (1, false);
    EXPECT_EQ (list.getSelectedItemId(), 1);
    list.selectItemById (99, false);
    EXPECT_EQ (list.getSelectedItemId(), -1);
    EXPECT_EQ (events.changes, 1) << "quiet selections reach nobody";

    list.selectItemById (0, true);
    EXPECT_EQ (events.changes, 2) << "the notify flag is back after a quiet call";

    cmn::selectListRow (list, 2, juce::dontSendNotification);
    EXPECT_EQ (list.getSelectedRow(), 2);
    cmn::selectListRow (list, -1, juce::dontSendNotification);
    EXPECT_EQ (list.getNumSelectedRows(), 0);
    EXPECT_EQ (events.changes, 2);
}

TEST (AppStringListBox, PaintsHoverAndSelectionOnlyBehindTextAndDimsWhenDisabled)
{
    useTheme (false);
    auto& lf = cmn::getAppLookAndFeel();
    cmn::AppStringListBox list;
    list.setItems ({ "text", "" });

    const auto paintRow = [&] (int row, bool selected, bool over)
    {
        return renderPicture (60, 20, juce::Colours::black, [&] (juce::Graphics& g) { list.paintListBoxItem (row, g, 60, 20, selected, over); });
    };

    EXPECT_EQ (paintRow (1, true, true).getPixelAt (30, 2), juce::Colours::black) << "an empty row paints nothing";
    EXPECT_EQ (paintRow (5, true, true).getPixelAt (30, 2), juce::Colours::black);
    EXPECT_EQ (paintRow (0, false, false).getPixelAt (58, 2), juce::Colours::black);

    juce::Image reference (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        lf.fillButtonBackground (g, 0, 0, 60, 20, false, true);
    }
    EXPECT_EQ (paintRow (0, false, true).getPixelAt (58, 2), reference.getPixelAt (58, 2)) << "the hover colour";

    // Text alpha: full when enabled, 64 when a parent is disabled.
    const auto brightest = [] (const juce::Image& image)
    {
        int best = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, juce::roundToInt (image.getPixelAt (x, y).getBrightness() * 255.0f));

        return best;
    };

    useTheme (true);
    const int enabledBrightness = brightest (paintRow (0, false, false));
    juce::Component parent;
    parent.addAndMakeVisible (list);
    parent.setEnabled (false);
    const int disabledBrightness = brightest (paintRow (0, false, false));
    EXPECT_LT (disabledBrightness, enabledBrightness);
    useTheme (false);
}

TEST (AppStringListBox, TheHoverFollowsTheRowUnderTheMouse)
{
    useTheme (false);
    RecordingList list;
    list.setItems ({ "one", "two", "three", "four" });
    list.setSize (200, 200);
    TestWindow window (list, 200, 200);
    const int rowHeight = list.getRowHeight();

    const auto rowCentre = [&] (int row) { return juce::Point<int> (50, row * rowHeight + rowHeight / 2 + 1); };

    mouse::moveTo (list, rowCentre (1));
    EXPECT_EQ (list.getHoverRow(), 1);
    mouse::moveTo (list, rowCentre (2));
    EXPECT_EQ (list.getHoverRow(), 2);

    list.hoverPainted.clear();
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    list.paintEntireComponent (g, true);
    EXPECT_EQ (list.hoverPainted, juce::Array<int> ({ 2 })) << "only the row under the mouse paints its hover look";

    mouse::moveTo (list, { 50, 6 * rowHeight });
    EXPECT_EQ (list.getHoverRow(), -1) << "below the last row";
    mouse::moveTo (list, rowCentre (0));
    EXPECT_EQ (list.getHoverRow(), 0);
    mouse::moveAway (list);
    EXPECT_EQ (list.getHoverRow(), -1);
}

TEST (AppListBox, RefusesPenDragsWhenAskedAndNeedsADragContainer)
{
    useTheme (false);

    struct Rows : juce::ListBoxModel
    {
        int getNumRows() override { return 3; }
        void paintListBoxItem (int, juce::Graphics& g, int, int, bool) override { g.fillAll (juce::Colours::red); }
    } rows;

    struct Container : juce::Component, juce::DragAndDropContainer {} container;
    cmn::AppListBox list;
    list.setModel (&rows);
    list.setBounds (0, 0, 100, 60);
    container.setSize (100, 60);
    container.addAndMakeVisible (list);
    TestWindow window (container, 100, 60);

    juce::SparseSet<int> one;
    one.addRange ({ 0, 1 });

    const auto findSource = [] (juce::MouseInputSource::InputSourceType type)
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumMouseSources(); ++i)
            if (auto* source = desktop.getMouseSource (i); source->getType() == type)
                return std::optional<juce::MouseInputSource> (*source);

        return std::optional<juce::MouseInputSource>();
    };

    const auto dragFrom = [&] (juce::MouseInputSource::InputSourceType type, bool touchDrag)
    {
        list.touchDrag = touchDrag;
        mouse::press (list, { 10, 10 }, type);
        const auto source = findSource (type);
        EXPECT_TRUE (source.has_value());

        bool started = false;

        if (source.has_value())
        {
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent drag (*source, { 10, 10 }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0,
                                         &list, &list, now, { 10, 10 }, now, 1, false);
            list.startDragAndDrop (drag, one, "rows", false);
            started = container.isDragAndDropActive();
        }

        mouse::release (list, { 10, 10 }, type);
        pvl::test::runMessageLoopUntil ([&] { return ! container.isDragAndDropActive(); }, 5000);
        return started;
    };

    using Type = juce::MouseInputSource::InputSourceType;
    EXPECT_TRUE (dragFrom (Type::mouse, false)) << "a mouse drag starts whatever the touch flag";
    EXPECT_FALSE (dragFrom (Type::pen, false)) << "a pen drag is refused while the touch flag is off";

    // Without a container nothing happens.
    cmn::AppListBox orphan;
    orphan.setModel (&rows);
    orphan.setBounds (0, 0, 100, 60);
    TestWindow orphanWindow (orphan, 100, 60);
    mouse::press (orphan, { 10, 10 });

    if (const auto source = findSource (Type::mouse))
    {
        const auto now = juce::Time::getCurrentTime();
        orphan.startDragAndDrop (juce::MouseEvent (*source, { 10, 10 }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0,
                                                   &orphan, &orphan, now, { 10, 10 }, now, 1, false),
                                 one, "rows", false);
    }

    mouse::release (orphan, { 10, 10 });
    EXPECT_FALSE (container.isDragAndDropActive());
}

TEST (AppTextEditor, ReturnTravelsOnButStopsInALabelsEditor)
{
    useTheme (false);
    KeyParent parent;
    parent.setSize (200, 80);
    auto* editor = new cmn::AppTextEditor ("editor", 0);
    parent.addAndMakeVisible (editor);
    editor->setBounds (0, 0, 200, 24);

    cmn::AppLabel label ("label", "text");
    label.setEditable (true);
    parent.addAndMakeVisible (label);
    label.setBounds (0, 40, 200, 24);

    TestWindow window (parent, 200, 80);
    editor->grabKeyboardFocus();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return editor->hasKeyboardFocus (false); }, 5000));

    pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (parent.keys.size(), 1) << "Return reaches the parent";

    label.showEditor();
    auto* labelEditor = label.getCurrentTextEditor();
    ASSERT_NE (labelEditor, nullptr);
    EXPECT_NE (dynamic_cast<cmn::AppTextEditor*> (labelEditor), nullptr);
    EXPECT_EQ (labelEditor->getFont().getHeight(), label.getLookAndFeel().getLabelFont (label).getHeight());
    pvl::test::runMessageLoopUntil ([&] { return labelEditor->hasKeyboardFocus (false); }, 5000);

    labelEditor->setText ("edited", true);
    pressKey (*labelEditor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return label.getText() == "edited"; }, 5000));
    EXPECT_EQ (parent.keys.size(), 1) << "the label's editor keeps Return";

    delete editor;
}

TEST (AppComboBox, OpeningThePopupDropsTheHoverLook)
{
    useTheme (false);
    cmn::AppComboBox box;
    box.addItem ("One", 1);
    box.addItem ("Two", 2);
    box.setSize (120, 24);
    TestWindow window (box, 120, 24);

    mouse::moveTo (box, { 30, 12 });
    EXPECT_TRUE (box.isMouseOverBox());

    mouse::press (box, { 30, 12 });
    mouse::release (box, { 30, 12 });
    pvl::test::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 5000);
    EXPECT_FALSE (box.isMouseOverBox());

    juce::PopupMenu::dismissAllActiveMenus();
    pvl::test::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 5000);
    mouse::moveAway (box);
    EXPECT_FALSE (box.isMouseOverBox());
}
