#include "engine/fs/MissingFileCache.h"
#include "FsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kvn
{
    // Many names over two folders, notes replaced again and again (the table packs its records
    // anew when half of them are dead): each name keeps its latest note, and a file appearing
    // in one folder forgets exactly the names whose paths lie there.
    TEST (MissingFileCache, ManyNamesKeepTheirNotesAndAFolderChangeForgetsOnlyItsNames)
    {
        const std::string left = test::makeFolder ("left");
        const std::string right = test::makeFolder ("right");
        constexpr int count = 3000;

        MissingFileCache cache;
        auto name = [] (int i) { return "n" + std::to_string (i) + (i % 7 == 0 ? std::string (40, 'x') : std::string()); };

        for (int i = 0; i < count; ++i)
            cache.noteMissing (name (i), { (i % 2 == 0 ? left : right) + name (i) });

        ASSERT_EQ (cache.getNumMissing(), count);

        // Notes that grow past what an entry holds and shrink back again.
        auto note = [] (int i, int round) { return "note " + std::to_string (i * round) + std::string ((i + round) % 3 == 0 ? 100 : 0, 'n'); };

        for (int round = 1; round <= 3; ++round)
            for (int i = 0; i < count; ++i)
                cache.setNote (name (i), (std::uint64_t) round, note (i, round), round);

        cache.setNote ("never noted", 1, "ignored", 0);
        EXPECT_EQ (cache.find ("never noted"), nullptr);

        for (int i = 0; i < count; ++i)
        {
            const MissingFileCache::Entry* e = cache.find (name (i));
            ASSERT_NE (e, nullptr) << i;
            EXPECT_EQ (e->getName(), name (i));
            EXPECT_EQ (std::string (e->getNote(), e->noteLength), note (i, 3));
            EXPECT_EQ (e->getNote()[e->noteLength], 0);
            EXPECT_EQ (e->stamp, 3u);
            EXPECT_EQ (e->noteOffset, 3);
        }

        test::writeDiskFile (left + "unrelated", "");
        cache.refresh();
        EXPECT_EQ (cache.getNumMissing(), count / 2);

        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (cache.isMissing (name (i)), i % 2 == 1) << i;

        // A removal cannot make a path appear; names noted again are watched anew.
        std::remove ((left + "unrelated").c_str());
        cache.noteMissing (name (0), { left + name (0) });
        cache.refresh();
        EXPECT_TRUE (cache.isMissing (name (0)));
        test::writeDiskFile (left + "another", "");
        cache.refresh();
        EXPECT_FALSE (cache.isMissing (name (0)));
        EXPECT_TRUE (cache.isMissing (name (1)));

        cache.clear();
        EXPECT_EQ (cache.getNumMissing(), 0);
        EXPECT_FALSE (cache.isKnownAbsent (right + "anything"));
        EXPECT_FALSE (cache.isMissing (name (1)));
    }

    // A folder listed when its watch was set answers for paths in it until anything is created
    // or moved in; a folder with a watch on an ancestor only (it does not exist) is not listed.
    TEST (MissingFileCache, ListedFoldersAnswerUntilTheyChange)
    {
        const std::string folder = test::makeFolder ("listed");
        test::writeDiskFile (folder + "present", "");

        MissingFileCache cache;
        EXPECT_FALSE (cache.isKnownAbsent (folder + "other"));
        cache.noteMissing ("a", { folder + "a", folder + "later/a" });
        ASSERT_TRUE (cache.isMissing ("a"));

        struct Case { std::string path; bool absent; };
        const Case before[] =
        {
            { folder + "other", true },
            { folder + "a", true },
            { folder + "present", false },
            { folder, false },                      // no last component
            { folder + "later/a", false },          // its folder is not there to list
            { "relative", false },
        };

        for (const Case& c : before)
            EXPECT_EQ (cache.isKnownAbsent (c.path), c.absent) << c.path;

        // Moved in under a new name: the listing goes with the watch.
        const std::string outside = test::makeFolder ("outside");
        test::writeDiskFile (outside + "staged", "");
        ASSERT_EQ (std::rename ((outside + "staged").c_str(), (folder + "other").c_str()), 0);
        cache.refresh();
        EXPECT_FALSE (cache.isKnownAbsent (folder + "other"));
        EXPECT_FALSE (cache.isKnownAbsent (folder + "b"));
        EXPECT_FALSE (cache.isMissing ("a"));
    }
}
