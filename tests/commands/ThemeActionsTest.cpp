#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "commands/app/ViewSetColorThemeAction.h"
#include "commands/app/ViewSetDarkThemeAction.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionManager.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

namespace
{
    using namespace pvl;

    /** An app-global object with the kit's two themes, registered while it exists. */
    struct ThemedApp final : cmn::AppBase
    {
        ThemedApp()
        {
            setLookAndFeels (std::make_unique<cmn::StandardLookAndFeel>(), std::make_unique<cmn::DarkGrayLookAndFeel>());
            cmn::AppGlobalHook::setInstance (this);
        }

        ~ThemedApp() override
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        int getResourceCount() const override   { return 0; }
    };

    TEST (ThemeActions, EveryManagerRegistersBothThemesInTheirOwnCategory)
    {
        ActionManager manager (nullptr);
        manager.initialise();

        auto category = manager.findCategory (ActionManager::themeCategoryId);
        ASSERT_NE (category, nullptr);
        EXPECT_EQ (category->getName(), "Choose a UI theme");
        ASSERT_EQ (category->getActions().size(), 2u);
        EXPECT_EQ (category->getActions()[0]->getId(), 0x32006);
        EXPECT_EQ (category->getActions()[1]->getId(), 0x32008);

        EXPECT_EQ (manager.getActionName (0x32006), "Light theme");
        EXPECT_EQ (manager.getActionName (0x32008), "Dark theme");
        EXPECT_EQ (manager.findAction (0x32008)->getCategory(), "Choose a UI theme");
        EXPECT_TRUE (manager.isActionEnabled (0x32006));
    }

    TEST (ThemeActions, RunningAThemeMakesItTheApplicationsAndTicksOnlyIt)
    {
        ThemedApp app;
        ActionManager manager (nullptr);
        manager.initialise();

        auto light = manager.findAction (ViewSetColorThemeAction::actionId);
        auto dark = manager.findAction (ViewSetDarkThemeAction::actionId);

        ASSERT_TRUE (manager.perform (std::make_shared<ActionContextBase> (ViewSetDarkThemeAction::actionId), false, false));
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getDarkLookAndFeel());
        EXPECT_TRUE (dark->isChecked());
        EXPECT_FALSE (light->isChecked());

        ASSERT_TRUE (manager.perform (std::make_shared<ActionContextBase> (ViewSetColorThemeAction::actionId), false, false));
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getStandardLookAndFeel());
        EXPECT_TRUE (light->isChecked());
        EXPECT_FALSE (dark->isChecked());

        // Not undoable: nothing joins the history.
        EXPECT_FALSE (manager.canUndo());
    }

    TEST (ThemeActions, AThemeThatIsNotTheKitsOwnTicksNeither)
    {
        juce::LookAndFeel_V4 other;
        juce::LookAndFeel::setDefaultLookAndFeel (&other);

        EXPECT_FALSE (ViewSetColorThemeAction (nullptr).isChecked());
        EXPECT_FALSE (ViewSetDarkThemeAction (nullptr).isChecked());

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}
