#include "engine/fs/FilePathMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kvn
{
    // Names answered by the suffix rules, whatever order the keys came in: an exact key first,
    // then the first key in reversed-text order ending in "/" + name, then the longest key the
    // name ends in after one of its "/".
    TEST (FilePathMap, SuffixAnswersDoNotDependOnInsertionOrder)
    {
        const std::vector<std::string> keys =
        {
            "b/wall.dds", "a/wall.dds", "zz/a/wall.dds", "wall.dds.bak", "textures/floor.dds",
            "floor.dds", "x/y/deep.png", "y/deep.png", "data/res/sky.hdr",
        };

        struct Case { const char* name; const char* key; };
        const Case cases[] =
        {
            { "wall.dds", "a/wall.dds" },                   // "sdd.llaw/a" < "sdd.llaw/b" < "sdd.llaw/a/zz"
            { "floor.dds", "floor.dds" },                   // the exact key wins
            { "deep.png", "y/deep.png" },
            { "sky.hdr", "data/res/sky.hdr" },
            { "all.dds", nullptr },                         // a suffix, but not after a "/"
            { "dds", nullptr },
            { "a/wall.dds", "a/wall.dds" },
            { "res/sky.hdr", "data/res/sky.hdr" },
            { "/app/data/res/sky.hdr", "data/res/sky.hdr" },
            { "other/x/y/deep.png", "x/y/deep.png" },
            { "missing.txt", nullptr },
        };

        std::vector<std::string> order (keys);

        for (int pass = 0; pass < 3; ++pass)
        {
            if (pass == 1)
                std::reverse (order.begin(), order.end());
            else if (pass == 2)
                std::rotate (order.begin(), order.begin() + 4, order.end());

            FilePathMap map;

            for (const std::string& k : order)
                map.insert (k.c_str(), ("value of " + k).c_str());

            // Inserting a key again replaces only its value.
            map.insert ("b/wall.dds", "again");

            for (const Case& c : cases)
            {
                const char* found = map.findKey (c.name);
                EXPECT_EQ (found != nullptr ? std::string (found) : "(none)", c.key != nullptr ? c.key : "(none)")
                    << c.name << " in pass " << pass;
            }

            EXPECT_STREQ (map.find ("b/wall.dds"), "again");
            EXPECT_EQ (map.size(), (int) keys.size());

            FilePathMap moved (std::move (map));
            EXPECT_STREQ (moved.findKey ("deep.png"), "y/deep.png");
            EXPECT_EQ (map.findKey ("deep.png"), nullptr);

            moved.clear();
            EXPECT_EQ (moved.findKey ("wall.dds"), nullptr);
        }
    }
}
