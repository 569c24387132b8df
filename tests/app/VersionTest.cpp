#include <gtest/gtest.h>

#include "app/AppGlobalHook.h"
#include "app/Version.h"

TEST (Version, ReadsTheNumbersOfTheVersionText)
{
    struct Case { const char* text; int major, minor, build; };
    const Case cases[] = {
        { "4.8.7",       4, 8, 7 },
        { "4,8",         4, 8, 0 },
        { "4..8",        4, 8, 0 },
        { "5",           5, 0, 0 },
        { "",            0, 0, 0 },
        { "4.8.7.1",     4, 8, 7 },
        { " 4 . 8 ",     4, 8, 0 },
        { "4.8b.rc",     4, 8, 0 },
        { "99999999999.1", std::numeric_limits<int>::max(), 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const cmn::Version v (c.text);
        EXPECT_EQ (v.majorNumber, c.major);
        EXPECT_EQ (v.minorNumber, c.minor);
        EXPECT_EQ (v.buildNumber, c.build);
        EXPECT_EQ (v.getVersionText(), juce::String (c.text));
    }
}

TEST (Version, NamesTheProductAndTakesTheEditionOnlyFromAnExistingAppObject)
{
    const cmn::Version current;
    EXPECT_EQ (current.getVersionText(), "4.8.7");
    EXPECT_EQ (current.companyName, "Pelmor");
    EXPECT_EQ (current.productName, "Quendra Sarn");
    EXPECT_EQ (current.applicationName, "Quendra Sarn");
    EXPECT_EQ (current.folderName, "Quendra Sarn");
    EXPECT_TRUE (current.rightsNotice.isNotEmpty());
    EXPECT_TRUE (current.editionSuffix.isEmpty());

    struct Edition : cmn::AppGlobalHook
    {
        juce::String getEditionSuffix() const override  { return " Studio"; }
    } edition;

    cmn::AppGlobalHook::setInstance (&edition);
    const cmn::Version withApp ("4.8.7");
    cmn::AppGlobalHook::setInstance (nullptr);

    EXPECT_EQ (withApp.editionSuffix, " Studio");
    EXPECT_TRUE (cmn::Version().editionSuffix.isEmpty());
}
