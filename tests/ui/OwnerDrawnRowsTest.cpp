#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/AppListBox.h"
#include "ui/ListBoxModelWithMenuButton.h"
#include "ui/OwnerDrawComboBox.h"

using namespace pvl::test::ui;

namespace
{
    struct Swatches : cmn::OwnerDrawComboBox
    {
        void drawComboItem (juce::Graphics& g, int id, juce::Rectangle<int> area, bool highlighted, bool enabled, bool selected) override
        {
            calls.push_back ({ id, area, highlighted, enabled, selected });
            g.setColour (juce::Colour::fromHSV ((float) id / 10.0f, 0.8f, 0.8f, 1.0f));
            g.fillRect (area.reduced (2));
        }

        struct Call { int id; juce::Rectangle<int> area; bool highlighted, enabled, selected; };
        std::vector<Call> calls;
    };

    struct ChangeCounter : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override     { ++changes; }
        int changes = 0;
    };

    struct MenuRows : cmn::ListBoxModelWithMenuButton
    {
        int getNumRows() override   { return 4; }
        void paintListBoxItem (int, juce::Graphics&, int, int, bool, bool) override {}

        void rowMenuButtonClicked (int row, juce::Component::SafePointer<juce::Component> rowComponent) override
        {
            clicks.add (row);
            lastRowComponent = rowComponent.getComponent();
        }

        juce::Array<int> clicks;
        juce::Component* lastRowComponent = nullptr;
    };

    cmn::ListBoxModelWithMenuButton::ListBoxRowComponent* rowComponentOf (juce::ListBox& list, int row)
    {
        return dynamic_cast<cmn::ListBoxModelWithMenuButton::ListBoxRowComponent*> (list.getComponentForRowNumber (row));
    }
}

TEST (OwnerDrawComboBox, BuildsOneFlatColumnOfBoxSizedEntries)
{
    useTheme (false);
    Swatches box;
    box.setSize (90, 26);
    box.addSectionHeading ("Warm");
    box.addItem ("Red", 1);
    box.addItem ("Orange", 2);
    box.addSeparator();
    juce::PopupMenu cold;
    cold.addItem (3, "Blue");
    cold.addItem (4, "Cyan", false);
    box.getRootMenu()->addSubMenu ("Cold", cold);
    box.setSelectedId (2, juce::dontSendNotification);

    const auto menu = box.createDropDownMenu();
    std::vector<int> ids;
    int headers = 0, separators = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_EQ (item.subMenu, nullptr) << "one flat list";

        if (item.isSectionHeader)
            ++headers;
        else if (item.isSeparator)
            ++separators;
        else
        {
            ids.push_back (item.itemID);
            auto* custom = dynamic_cast<Swatches::ComboMenuItem*> (item.customComponent.get());
            ASSERT_NE (custom, nullptr);
            EXPECT_EQ (custom->isSelected(), item.itemID == 2);
            EXPECT_EQ (item.isEnabled, item.itemID != 4) << "a disabled entry cannot be chosen";

            int w = 0, h = 0;
            custom->getIdealSize (w, h);
            EXPECT_EQ (w, 90);
            EXPECT_EQ (h, 26);
        }
    }

    EXPECT_EQ (ids, std::vector<int> ({ 1, 2, 3, 4 }));
    EXPECT_EQ (headers, 1);
    EXPECT_EQ (separators, 1);

    // A box without choices offers its no-choices text, disabled.
    Swatches empty;
    empty.setTextWhenNoChoicesAvailable ("Nothing");
    empty.addSeparator();
    const auto fallback = empty.createDropDownMenu();
    juce::PopupMenu::MenuItemIterator it (fallback);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Nothing");
    EXPECT_FALSE (it.getItem().isEnabled);
    EXPECT_FALSE (it.next());
}

TEST (OwnerDrawComboBox, PaintsEntriesThroughTheSubclassAndADismissChangesNothing)
{
    useTheme (false);
    Swatches box;
    box.addItem ("Red", 1);
    box.addItem ("Green", 5);
    box.setSelectedId (5, juce::dontSendNotification);
    box.setSize (90, 26);
    ChangeCounter counter;
    box.addListener (&counter);
    TestWindow window (box, 90, 26);

    box.calls.clear();
    renderComponent (box, juce::Colours::white);
    ASSERT_FALSE (box.calls.empty());
    EXPECT_EQ (box.calls.back().id, 5) << "the closed box shows its selection";
    EXPECT_FALSE (box.calls.back().highlighted);
    EXPECT_FALSE (box.calls.back().selected);
    EXPECT_EQ (box.calls.back().area.getPosition(), juce::Point<int> (0, 0));

    mouse::moveTo (box, { 20, 10 });
    EXPECT_TRUE (box.isMouseOverBox());
    box.showPopup();
    EXPECT_FALSE (box.isMouseOverBox());
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findOnDesktop<Swatches::ComboMenuItem>() != nullptr; }, 5000));

    auto* entry = findOnDesktop<Swatches::ComboMenuItem>();
    EXPECT_EQ (entry->getHeight(), 26);
    EXPECT_GE (entry->getWidth(), 90);

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findOnDesktop<Swatches::ComboMenuItem>() == nullptr; }, 5000));
    pvl::test::runMessageLoopFor (30);
    EXPECT_EQ (box.getSelectedId(), 5);
    EXPECT_EQ (counter.changes, 0);
}

TEST (ListBoxModelWithMenuButton, OnlyTheSelectedRowShowsItsButtonAndAClickReachesTheModelOnce)
{
    useTheme (false);
    MenuRows model;
    cmn::AppListBox list;
    list.setModel (&model);
    list.setRowHeight (20);
    list.setBounds (0, 0, 40, 100);
    TestWindow window (list, 40, 100);
    list.selectRow (1);

    for (int row = 0; row < 4; ++row)
    {
        auto* rc = rowComponentOf (list, row);
        ASSERT_NE (rc, nullptr);
        EXPECT_EQ (rc->getRow(), row);
        EXPECT_EQ (rc->getMenuButton().isVisible(), row == 1) << row;
        EXPECT_EQ (rc->getMenuButton().getBounds(), juce::Rectangle<int> (22, 2, 16, 16));
    }

    list.selectRow (2);
    EXPECT_FALSE (rowComponentOf (list, 1)->getMenuButton().isVisible());
    EXPECT_TRUE (rowComponentOf (list, 2)->getMenuButton().isVisible());

    // Hover is tracked over rows that have their own component.
    mouse::moveTo (list, { 5, 30 });
    EXPECT_EQ (model.getHoverRow(), 1);

    auto& button = rowComponentOf (list, 2)->getMenuButton();
    mouse::click (button, { 8, 8 });
    EXPECT_TRUE (model.clicks.isEmpty()) << "the model hears of it on the message loop";
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! model.clicks.isEmpty(); }, 5000));
    pvl::test::runMessageLoopFor (30);
    EXPECT_EQ (model.clicks, juce::Array<int> ({ 2 }));
    EXPECT_EQ (model.lastRowComponent, rowComponentOf (list, 2));
    EXPECT_FALSE (button.isOver()) << "the button dropped its hover look";

    // A click clicks on a row outside the button still selects it.
    mouse::click (list, { 5, 5 });
    EXPECT_EQ (list.getSelectedRow(), 0);
}

TEST (ListBoxModelWithMenuButton, APostedClickIsDroppedWhenTheListWentFirst)
{
    useTheme (false);
    MenuRows model;
    auto list = std::make_unique<cmn::AppListBox>();
    list->setModel (&model);
    list->setRowHeight (20);
    list->setBounds (0, 0, 40, 100);
    list->selectRow (0);

    auto* rc = rowComponentOf (*list, 0);
    ASSERT_NE (rc, nullptr);
    rc->buttonClicked (&rc->getMenuButton());
    list.reset();
    pvl::test::runMessageLoopFor (50);
    EXPECT_TRUE (model.clicks.isEmpty());

    EXPECT_EQ (model.getMenuButtonBounds ({ 10, 5, 8, 30 }), juce::Rectangle<int> (12, 7, 4, 26));
    EXPECT_EQ (model.getMenuButtonBounds ({ 0, 0, 3, 3 }), juce::Rectangle<int> (2, 2, 0, 0));
}
