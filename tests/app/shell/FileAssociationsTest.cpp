#include "app/shell/SarnGlobal.h"
#include "platform/DesktopRegistration.h"
#include "platform/Launcher.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    using plat::DesktopRegistration;
    using plat::Launcher;

    /** Runs a desktop tool with the test's data folder and a desktop whose tools read it. */
    Launcher::Outcome runDesktopTool (const juce::StringArray& arguments)
    {
        return Launcher::run (arguments, true, pvl::test::generousTimeoutMs);
    }

    TEST (FileAssociations, EveryExtensionGetsOurTypeAndOurEntryOpensIt)
    {
        const auto dataHome = DesktopRegistration::getUserDataHome();
        dataHome.getChildFile ("applications").deleteRecursively();
        dataHome.getChildFile ("mime").deleteRecursively();

        pvl::SarnGlobal::registerFileAssociations();

        const auto entry = dataHome.getChildFile ("applications/quendra-sarn.desktop");
        const auto package = dataHome.getChildFile ("mime/packages/quendra-sarn.xml");
        ASSERT_TRUE (entry.existsAsFile());
        ASSERT_TRUE (package.existsAsFile());

        const auto validation = runDesktopTool ({ "desktop-file-validate", entry.getFullPathName() });
        EXPECT_TRUE (validation.succeeded()) << validation.output;
        EXPECT_TRUE (validation.output.trim().isEmpty()) << validation.output;

        // xdg-mime asks GLib's tools on this desktop, which read the user's data folder.
        setenv ("XDG_CURRENT_DESKTOP", "GNOME", 1);
        const auto folder = pvl::test::makeTempFolder ("assoc");
        const auto types = pvl::SarnGlobal::getAssociatedFileTypes();
        ASSERT_EQ (types.size(), 10);

        for (const auto& type : types)
        {
            const auto file = folder.getChildFile ("Some File." + type.extension.toUpperCase());
            ASSERT_TRUE (file.replaceWithText ("content"));

            const auto filetype = runDesktopTool ({ "xdg-mime", "query", "filetype", file.getFullPathName() });
            EXPECT_EQ (filetype.output.trim(), type.mimeType) << type.extension << " " << filetype.errorMessage;

            const auto opener = runDesktopTool ({ "xdg-mime", "query", "default", type.mimeType });
            EXPECT_EQ (opener.output.trim(), "quendra-sarn.desktop") << type.mimeType;
        }

        unsetenv ("XDG_CURRENT_DESKTOP");

        EXPECT_EQ (types[0].mimeType, "application/x-quendra-sarn-song");
        EXPECT_EQ (types[6].mimeType, "application/x-powettab-tabs");
        EXPECT_EQ (types[9].mimeType, "application/x-quendra-sarn-plugin-set");
        EXPECT_EQ (types[9].description, "Quendra Sarn plugin set");
    }

    TEST (FileAssociations, TheFilesAreRewrittenOnlyWhenTheyChangeAndAnyPathStartsTheProgram)
    {
        const auto dataHome = pvl::test::makeTempFolder ("data");

        DesktopRegistration::Application application;
        application.id = "quendra-sarn";
        application.name = "Quendra Sarn";
        application.comment = "Tabs";
        application.executable = juce::File ("/opt/My \"Apps\"/$HOME/`x`/100%/back\\slash/QuendraSarn");
        application.fileTypes.add ({ "gp5", "application/x-guitarpro5-tabs", "GuitarPro5 Tabs" });

        auto first = DesktopRegistration::registerApplication (application, dataHome);
        ASSERT_TRUE (first.result.wasOk()) << first.result.getErrorMessage();
        EXPECT_TRUE (first.desktopEntryWritten && first.mimePackageWritten);

        const auto entry = dataHome.getChildFile ("applications/quendra-sarn.desktop");
        EXPECT_TRUE (entry.loadFileAsString().contains ("\nExec=\"/opt/My \\\\\"Apps\\\\\"/\\\\$HOME/\\\\`x\\\\`/100%%/back\\\\\\\\slash/QuendraSarn\" %F\n"))
            << entry.loadFileAsString();

        const auto validation = Launcher::run ({ "desktop-file-validate", entry.getFullPathName() }, true);
        EXPECT_TRUE (validation.succeeded()) << validation.output;

        auto again = DesktopRegistration::registerApplication (application, dataHome);
        EXPECT_FALSE (again.desktopEntryWritten || again.mimePackageWritten);

        application.fileTypes.add ({ "tg", "application/x-tuxguitar-tabs", "TuxGuitar Tabs" });
        auto changed = DesktopRegistration::registerApplication (application, dataHome);
        EXPECT_TRUE (changed.desktopEntryWritten && changed.mimePackageWritten);
        EXPECT_TRUE (dataHome.getChildFile ("mime/mime.cache").existsAsFile());

        application.id = "../escape";
        EXPECT_TRUE (DesktopRegistration::registerApplication (application, dataHome).result.failed());
        EXPECT_FALSE (dataHome.getSiblingFile ("escape.desktop").exists());
    }
}
