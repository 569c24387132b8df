#include <gtest/gtest.h>

#include "app/RecentFileURLList.h"
#include "support/TestHelpers.h"

namespace
{
    using cmn::FileURL;
    using cmn::RecentFileURLList;

    FileURL web (const char* text)    { return FileURL (juce::String (text)); }

    TEST (RecentFileURLList, MostRecentFirstWithoutRepeats)
    {
        RecentFileURLList list;
        EXPECT_EQ (list.getMaxNumberOfItems(), 10);

        list.addFile (web ("https://example.org/a.song"));
        list.addFile (web ("https://example.org/b.song"));
        list.addFile (web ("https://example.org/c.song?v=2"));
        list.addFile (web ("https://example.org/a.song"));

        EXPECT_EQ (list.toString(), "https://example.org/a.song\nhttps://example.org/c.song?v=2\nhttps://example.org/b.song");
        EXPECT_EQ (list.getFile (1).getURL().getParameterValues()[0], "2");

        list.addFile (web ("https://example.org/A.song"));    // the comparison keeps case
        EXPECT_EQ (list.getNumFiles(), 4);

        list.removeFile (web ("https://example.org/c.song?v=2"));
        EXPECT_EQ (list.getNumFiles(), 3);
        EXPECT_EQ (list.getFile (7).getURL().toString (true), "") << "outside the list: an empty value";

        list.clear();
        EXPECT_EQ (list.getNumFiles(), 0);
    }

    TEST (RecentFileURLList, TheMaximumIsAtLeastOneAndDropsTheOldest)
    {
        RecentFileURLList list;
        for (int i = 0; i < 12; ++i)
            list.addFile (FileURL (juce::File ("/songs/" + juce::String (i) + ".song")));

        EXPECT_EQ (list.getNumFiles(), 10);
        EXPECT_EQ (list.getFile (0).getLocalFile(), juce::File ("/songs/11.song"));

        list.setMaxNumberOfItems (3);
        EXPECT_EQ (list.getNumFiles(), 3);
        EXPECT_EQ (list.getFile (2).getLocalFile(), juce::File ("/songs/9.song"));

        list.setMaxNumberOfItems (0);
        EXPECT_EQ (list.getMaxNumberOfItems(), 1);
        EXPECT_EQ (list.getNumFiles(), 1);
        EXPECT_EQ (list.getFile (0).getLocalFile(), juce::File ("/songs/11.song"));
    }

    TEST (RecentFileURLList, TextRoundTripAndCleanUp)
    {
        const auto folder = pvl::test::makeTempFolder ("recent");
        const auto kept = folder.getChildFile ("My Song.song");
        ASSERT_TRUE (kept.replaceWithText ("x"));
        const auto missing = folder.getChildFile ("deleted.song");

        RecentFileURLList list;
        list.addFile (FileURL (missing));
        list.addFile (FileURL (kept));

        RecentFileURLList restored;
        restored.restoreFromString (list.toString() + "\n\n" + list.toString() + "\r\n");
        EXPECT_EQ (restored.toString(), list.toString()) << "blank and repeated lines are not items";
        EXPECT_EQ (restored.getFile (0).getLocalFile(), kept) << "a blank in a name survives the text form";

        restored.removeNonExistentFiles();
        ASSERT_EQ (restored.getNumFiles(), 1);
        EXPECT_EQ (restored.getFile (0).getLocalFile(), kept);

        RecentFileURLList small;
        small.setMaxNumberOfItems (1);
        small.restoreFromString ("/a.song\n/b.song");
        EXPECT_EQ (small.toString(), "/a.song");
    }
}
