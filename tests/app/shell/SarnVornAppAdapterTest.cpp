#include <gtest/gtest.h>

#include "app/shell/SarnVornAppAdapter.h"
#include "../TestAppBase.h"

namespace
{
    TEST (SarnVornAppAdapter, RegistersTheModellingRecentListsEmpty)
    {
        pvl::test::TestAppBase app;
        const pvl::SarnVornAppAdapter adapter (app);

        for (auto* name : { "vorn.backup", "vorn.preset", "vorn.impulse" })
        {
            EXPECT_EQ (app.getRecentFiles (name).getNumFiles(), 0) << name;
            EXPECT_EQ (app.getRecentFiles (name).getMaxNumberOfItems(), 10) << name;
        }

        EXPECT_EQ (app.getRecentFiles ("vorn.other").getMaxNumberOfItems(), cmn::RecentFileURLList::defaultMaxNumberOfItems);
    }

    TEST (SarnVornAppAdapter, NamesComeFromItsOwnCommandsOnceItHasAny)
    {
        pvl::test::TestAppBase app;
        pvl::SarnVornAppAdapter adapter (app);
        EXPECT_NE (&adapter.getCommandManager(), &app.getCommandManager());
        EXPECT_EQ (adapter.getSettings(), app.getSettings());

        juce::ApplicationCommandInfo appCommand (0x30001);
        appCommand.setInfo ("Open", "Open a song", "File", 0);
        app.getCommandManager().registerCommand (appCommand);

        EXPECT_EQ (adapter.getCommandName (0x30001), "Open");
        EXPECT_EQ (adapter.getCommandDescription (0x30001), "Open a song");

        juce::ApplicationCommandInfo own (0x50001);
        own.setInfo ("Bypass", {}, "Vorn", 0);
        adapter.getCommandManager().registerCommand (own);

        EXPECT_EQ (adapter.getCommandName (0x50001), "Bypass");
        EXPECT_EQ (adapter.getCommandDescription (0x50001), "Bypass");
        EXPECT_EQ (adapter.getCommandName (0x30001), "");
        EXPECT_EQ (adapter.getCommandDescription (0x30001), "");
    }

    TEST (SarnVornAppAdapter, KeepsTheCurrentObjectItIsGiven)
    {
        pvl::test::TestAppBase app;
        pvl::SarnVornAppAdapter adapter (app);
        EXPECT_EQ (adapter.getCurrent(), nullptr);

        juce::Component editor;
        adapter.setCurrent (&editor);
        EXPECT_EQ (adapter.getCurrent(), &editor);
    }
}
