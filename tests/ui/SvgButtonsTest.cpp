#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/ContextMenuButton.h"
#include "ui/LobbyBackButton.h"
#include "ui/LobbyBrowseButton.h"
#include "ui/LobbySwitchButton.h"
#include "ui/SvgButtonsGroup.h"

using namespace pvl::test::ui;

namespace
{
    constexpr int plusIcon = 129;
    constexpr int missingIcon = 3;

    struct GroupClicks : cmn::SvgButtonsGroup::Listener
    {
        void groupButtonClicked (int id) override   { ids.add (id); }
        juce::Array<int> ids;
    };

    /** The colour of the icon's most opaque pixel. */
    juce::Colour iconColour (cmn::SvgDrawableButton& button)
    {
        const auto picture = renderComponent (button, juce::Colours::transparentBlack);
        juce::Colour best;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = picture.getPixelAt (x, y);

        return best;
    }
}

TEST (SvgDrawableButton, OpacityToggleLookImageBoundsAndMissingIcons)
{
    useTheme (false);
    cmn::SvgDrawableButton button (plusIcon, 50);
    EXPECT_TRUE (button.hasIcon());
    EXPECT_FLOAT_EQ (button.getIconOpacity(), 0.5f);
    EXPECT_EQ (cmn::SvgDrawableButton::opacityToAlpha (0.5f), 128);
    EXPECT_EQ (cmn::SvgDrawableButton::opacityToAlpha (-1.0f), 0);
    EXPECT_EQ (cmn::SvgDrawableButton::opacityToAlpha (1.5f), 255);

    button.setOpacity (3.0f);
    EXPECT_FLOAT_EQ (button.getIconOpacity(), 1.0f);
    button.setOpacity (-2.0f);
    EXPECT_FLOAT_EQ (button.getIconOpacity(), 0.0f);

    cmn::SvgDrawableButton fresh (plusIcon, 100);
    fresh.setToggleLook (false);
    EXPECT_EQ (fresh.getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_FALSE (fresh.hasOutline());
    fresh.setToggleLook (true);
    EXPECT_EQ (fresh.getStyle(), juce::DrawableButton::ImageOnButtonBackground);
    EXPECT_TRUE (fresh.hasOutline());

    cmn::SvgDrawableButton arrow (plusIcon, 100);
    arrow.setArrow (true);
    arrow.setSize (40, 20);
    // The arrow takes round(0.8 × 20) / 2 = 8 of the width; the margin is round(20 × 0.15) = 3.
    EXPECT_EQ (arrow.getImageBounds(), juce::Rectangle<float> (3, 3, 26, 14));

    cmn::SvgDrawableButton missing (missingIcon, 100);
    EXPECT_FALSE (missing.hasIcon());
    missing.setArrow (true);
    missing.setSize (40, 20);
    const auto picture = renderComponent (missing, juce::Colours::white);
    bool arrowDrawn = false;

    for (int y = 0; y < 20; ++y)
        for (int x = 24; x < 37; ++x)
            arrowDrawn = arrowDrawn || picture.getPixelAt (x, y) != juce::Colours::white;

    EXPECT_TRUE (arrowDrawn) << "a button without an icon still draws its arrow";
}

TEST (SvgDrawableButton, AThemeSwitchRecoloursExistingButtons)
{
    useTheme (false);
    cmn::SvgDrawableButton button (plusIcon, 100);
    button.setSize (32, 32);
    const auto light = iconColour (button);
    EXPECT_EQ (light.withAlpha ((juce::uint8) 255), lightTheme().textColour);

    useTheme (true);
    button.sendLookAndFeelChange();
    const auto dark = iconColour (button);
    EXPECT_EQ (dark.withAlpha ((juce::uint8) 255), darkTheme().textColour);
    useTheme (false);
}

TEST (SvgButtonsGroup, LaysOutConnectsAndReportsClicksOnTheMessageLoop)
{
    useTheme (false);
    auto group = std::make_unique<cmn::SvgButtonsGroup>();
    GroupClicks clicks;
    group->addListener (&clicks);

    group->addButton (10, plusIcon, "Plus");
    EXPECT_EQ (group->getButton (0)->getConnectedEdgeFlags(), 0);
    group->addButton (20, plusIcon, "Again");
    group->addButton (30, plusIcon, "Third");
    group->addButton (20, plusIcon, "Duplicate");
    ASSERT_EQ (group->getNumButtons(), 3);

    EXPECT_EQ (group->getButton (0)->getConnectedEdgeFlags(), juce::Button::ConnectedOnRight);
    EXPECT_EQ (group->getButton (1)->getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    EXPECT_EQ (group->getButton (2)->getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft);
    EXPECT_EQ (group->getButton (1)->getStyle(), juce::DrawableButton::ImageOnButtonBackground);
    EXPECT_FALSE (group->getButton (1)->getWantsKeyboardFocus());

    group->setSize (100, 24);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (group->getButton (i)->getBounds(), juce::Rectangle<int> (33 * i, 0, 33, 24));

    EXPECT_EQ (group->getPreferredWidth (20), 84);

    group->setSelectedButton (20);
    EXPECT_FALSE (group->getButton (0)->getToggleState());
    EXPECT_TRUE (group->getButton (1)->getToggleState());

    group->buttonClicked (group->getButton (2));
    EXPECT_TRUE (clicks.ids.isEmpty()) << "the listeners hear of it on the message loop";
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! clicks.ids.isEmpty(); }, 5000));
    EXPECT_EQ (clicks.ids, juce::Array<int> ({ 30 }));
    EXPECT_FALSE (group->getButton (2)->getToggleState()) << "the group leaves the toggle states to its owner";

    // A click still on its way when the group goes is dropped.
    group->buttonClicked (group->getButton (0));
    group.reset();
    pvl::test::runMessageLoopFor (30);
    EXPECT_EQ (clicks.ids.size(), 1);
}

TEST (TextButtonsGroup, SharesTheLayoutAndTheClicks)
{
    cmn::TextButtonsGroup group;
    struct Clicks : cmn::TextButtonsGroup::Listener
    {
        void groupButtonClicked (int id) override   { ids.add (id); }
        juce::Array<int> ids;
    } clicks;
    group.addListener (&clicks);
    group.addButton (1, "A", {});
    group.addButton (2, "B", {});
    group.setSize (51, 20);
    EXPECT_EQ (group.getButton (1)->getBounds(), juce::Rectangle<int> (25, 0, 25, 20));
    group.buttonClicked (group.getButton (1));
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! clicks.ids.isEmpty(); }, 5000));
    EXPECT_EQ (clicks.ids, juce::Array<int> ({ 2 }));
}

TEST (ContextMenuButton, AClickLeavesNoHoverLook)
{
    useTheme (false);
    cmn::ContextMenuButton button;
    EXPECT_TRUE (button.hasIcon());
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    button.setSize (20, 20);
    TestWindow window (button, 20, 20);

    // The click opens something modal, as a context menu is.
    juce::Component modal;
    modal.setBounds (300, 300, 40, 40);
    int clicks = 0;
    button.onClick = [&]
    {
        ++clicks;
        modal.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        modal.setVisible (true);
        modal.enterModalState (false);
    };

    mouse::moveTo (button, { 10, 10 });
    EXPECT_TRUE (button.isOver());
    mouse::click (button, { 10, 10 });
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    pvl::test::runMessageLoopFor (50);
    EXPECT_FALSE (button.isOver()) << "no hover look while the menu is open";
    modal.exitModalState (0);
    modal.removeFromDesktop();
}

TEST (LobbyButtons, RowGeometryClicksAndIcons)
{
    useTheme (false);
    std::vector<bool> toggles;
    cmn::LobbySwitchButton row ("Release Audio in Background", [] { return true; },
                                [&] (bool on) { toggles.push_back (on); }, 0.5f);
    row.setSize (400, 32);
    EXPECT_TRUE (row.getSwitch().getToggleState());
    EXPECT_EQ (row.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 200, 32));
    EXPECT_EQ (row.getSwitch().getBounds(), juce::Rectangle<int> (200, 0, 56, 32));
    EXPECT_EQ (row.getSwitch().getTooltip(), "Release Audio in Background");

    row.getSwitch().triggerClick();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! toggles.empty(); }, 5000));
    EXPECT_EQ (toggles, std::vector<bool> ({ false }));

    cmn::LobbySwitchButton silent ("Silent", {}, {}, 0.5f);
    silent.getSwitch().triggerClick();
    pvl::test::runMessageLoopFor (20);
    EXPECT_TRUE (silent.getSwitch().getToggleState());

    cmn::LobbyBrowseButton browse (true, {}, false);
    EXPECT_EQ (browse.getText(), "Browse");
    EXPECT_EQ (browse.getBounds().getWidth(), 160);
    EXPECT_NE (browse.getIcon(), nullptr);
    EXPECT_EQ (cmn::LobbyBrowseButton::getIconArea (160, 48), juce::Rectangle<int> (4, 4, 40, 40));
    EXPECT_EQ (cmn::LobbyBrowseButton::getTextArea (160, 48, true), juce::Rectangle<int> (64, 0, 96, 48));

    cmn::LobbyBackButton back (juce::Colour (0x00000000));
    EXPECT_NE (back.getIcon(), nullptr);
    EXPECT_EQ (back.getEffectiveIconColour(), lightTheme().textColour.withAlpha ((juce::uint8) 0xcc));
    useTheme (true);
    back.sendLookAndFeelChange();
    EXPECT_EQ (back.getEffectiveIconColour(), darkTheme().textColour.withAlpha ((juce::uint8) 0xcc));
    useTheme (false);
}
