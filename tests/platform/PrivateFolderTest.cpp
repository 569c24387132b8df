#include "platform/PrivateFolder.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    struct stat lstatOf (const juce::File& f)
    {
        struct stat st {};
        EXPECT_EQ (::lstat (f.getFullPathName().toRawUTF8(), &st), 0) << f.getFullPathName();
        return st;
    }

    mode_t modeOf (const juce::File& f)       { return lstatOf (f).st_mode & 07777; }
    bool isRealFolder (const juce::File& f)   { return S_ISDIR (lstatOf (f).st_mode); }

    void makeSymlink (const juce::File& target, const juce::File& link)
    {
        ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }

    /** Sets an environment variable for one test and puts the old value back. */
    class ScopedEnv
    {
    public:
        ScopedEnv (const char* n, const juce::String& value) : name (n)
        {
            if (const char* old = std::getenv (n))
                previous = old;
            ::setenv (n, value.toRawUTF8(), 1);
        }

        ~ScopedEnv()
        {
            if (previous)
                ::setenv (name, previous->c_str(), 1);
            else
                ::unsetenv (name);
        }

    private:
        const char* name;
        std::optional<std::string> previous;
    };

    class PrivateFolderTest : public ::testing::Test
    {
    protected:
        juce::File base = pvl::test::makeTempFolder ("private");
        juce::File place = base.getChildFile ("Quendra Sarn");
    };

    //==============================================================================
    TEST_F (PrivateFolderTest, CreatesTheFolderAndMissingParentsWithMode0700)
    {
        const auto deep = base.getChildFile ("a/b/folder");

        ASSERT_TRUE (plat::PrivateFolder::makePrivate (deep).wasOk());

        for (auto f : { deep, deep.getParentDirectory(), deep.getParentDirectory().getParentDirectory() })
        {
            EXPECT_TRUE (isRealFolder (f));
            EXPECT_EQ (modeOf (f), 0700u) << f.getFullPathName();
            EXPECT_EQ (lstatOf (f).st_uid, ::geteuid());
        }

        // A second call finds it in order and keeps its content.
        deep.getChildFile ("kept").create();
        EXPECT_TRUE (plat::PrivateFolder::makePrivate (deep).wasOk());
        EXPECT_TRUE (deep.getChildFile ("kept").existsAsFile());
    }

    TEST_F (PrivateFolderTest, ReplacesAPlantedSymlinkWithoutFollowingIt)
    {
        const auto elsewhere = base.getChildFile ("elsewhere");
        ASSERT_TRUE (elsewhere.createDirectory().wasOk());
        ASSERT_EQ (::chmod (elsewhere.getFullPathName().toRawUTF8(), 0755), 0);
        ASSERT_TRUE (elsewhere.getChildFile ("theirs.txt").replaceWithText ("theirs"));
        makeSymlink (elsewhere, place);

        ASSERT_TRUE (plat::PrivateFolder::makePrivate (place).wasOk());

        EXPECT_TRUE (isRealFolder (place));
        EXPECT_EQ (modeOf (place), 0700u);
        EXPECT_EQ (place.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        // The folder the link pointed to is exactly as it was.
        EXPECT_EQ (modeOf (elsewhere), 0755u);
        EXPECT_EQ (elsewhere.getChildFile ("theirs.txt").loadFileAsString(), "theirs");
    }

    TEST_F (PrivateFolderTest, ReplacesADanglingSymlink)
    {
        const auto nowhere = base.getChildFile ("nowhere");
        makeSymlink (nowhere, place);

        ASSERT_TRUE (plat::PrivateFolder::makePrivate (place).wasOk());
        EXPECT_TRUE (isRealFolder (place));
        EXPECT_FALSE (nowhere.exists());   // the link's target was not created through it
    }

    TEST_F (PrivateFolderTest, NarrowsTheModeOfOurOwnFolder)
    {
        ASSERT_TRUE (place.createDirectory().wasOk());
        ASSERT_EQ (::chmod (place.getFullPathName().toRawUTF8(), 0777), 0);
        ASSERT_TRUE (place.getChildFile ("cache.bin").replaceWithText ("x"));

        ASSERT_TRUE (plat::PrivateFolder::makePrivate (place).wasOk());
        EXPECT_EQ (modeOf (place), 0700u);
        EXPECT_TRUE (place.getChildFile ("cache.bin").existsAsFile());
    }

    TEST_F (PrivateFolderTest, RefusesAFileInItsPlace)
    {
        ASSERT_TRUE (place.replaceWithText ("not a folder"));

        const auto result = plat::PrivateFolder::makePrivate (place);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (place.getFullPathName()));
        EXPECT_EQ (place.loadFileAsString(), "not a folder");
    }

    TEST_F (PrivateFolderTest, RefusesAFolderOfAnotherUser)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to make a folder that belongs to someone else";

        ASSERT_TRUE (place.createDirectory().wasOk());
        ASSERT_EQ (::chown (place.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        ASSERT_EQ (::chmod (place.getFullPathName().toRawUTF8(), 0755), 0);

        EXPECT_TRUE (plat::PrivateFolder::makePrivate (place).failed());
        EXPECT_EQ (modeOf (place), 0755u);
        EXPECT_EQ (lstatOf (place).st_uid, 65534u);
    }

    //==============================================================================
    TEST_F (PrivateFolderTest, CacheAndTempFoldersLieUnderTheUserCacheBase)
    {
        const ScopedEnv xdg ("XDG_CACHE_HOME", base.getFullPathName());

        EXPECT_EQ (plat::PrivateFolder::getUserCacheBase(), base);

        const auto cache = plat::PrivateFolder::getCacheFolder();
        EXPECT_EQ (cache, place);
        EXPECT_EQ (modeOf (cache), 0700u);

        const auto temp = plat::PrivateFolder::getTempFolder();
        EXPECT_EQ (temp.getParentDirectory(), cache);
        EXPECT_EQ (modeOf (temp), 0700u);
    }

    TEST_F (PrivateFolderTest, ARelativeCacheVariableIsIgnored)
    {
        const ScopedEnv xdg ("XDG_CACHE_HOME", "relative/cache");
        EXPECT_EQ (plat::PrivateFolder::getUserCacheBase(),
                   juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache"));
    }

    TEST_F (PrivateFolderTest, AnUnusablePlaceGivesAPrivateStandIn)
    {
        const ScopedEnv xdg ("XDG_CACHE_HOME", base.getFullPathName());
        const auto systemTemp = base.getChildFile ("system-tmp");
        ASSERT_TRUE (systemTemp.createDirectory().wasOk());
        const ScopedEnv tmpdir ("TMPDIR", systemTemp.getFullPathName());
        ASSERT_TRUE (place.replaceWithText ("in the way"));

        const auto cache = plat::PrivateFolder::getCacheFolder();

        // Made under TMPDIR with a random name (or kept from an earlier call in this process).
        EXPECT_NE (cache, place);
        EXPECT_TRUE (cache.getFileName().startsWith ("Quendra Sarn-")) << cache.getFullPathName();
        EXPECT_TRUE (isRealFolder (cache));
        EXPECT_EQ (modeOf (cache), 0700u);
        EXPECT_EQ (lstatOf (cache).st_uid, ::geteuid());
        EXPECT_EQ (place.loadFileAsString(), "in the way");

        // The stand-in stays the same for the rest of the process.
        EXPECT_EQ (plat::PrivateFolder::getCacheFolder(), cache);
    }

    //==============================================================================
    TEST_F (PrivateFolderTest, TempFilesAreNewPrivateAndUniquelyNamed)
    {
        ASSERT_TRUE (plat::PrivateFolder::makePrivate (place).wasOk());

        std::set<juce::String> names;
        for (int i = 0; i < 200; ++i)
        {
            const auto f = plat::PrivateFolder::createTempFileIn (place, "take_", ".wav");
            ASSERT_TRUE (f.existsAsFile());
            EXPECT_EQ (f.getParentDirectory(), place);
            EXPECT_TRUE (f.getFileName().startsWith ("take_"));
            EXPECT_TRUE (f.getFileName().endsWith (".wav"));
            EXPECT_EQ (f.getSize(), 0);
            EXPECT_EQ (modeOf (f), 0600u);
            names.insert (f.getFileName());
        }
        EXPECT_EQ (names.size(), 200u);

        // A slash in the prefix cannot lead the file out of the folder.
        const auto sneaky = plat::PrivateFolder::createTempFileIn (place, "../../escape", ".txt");
        ASSERT_TRUE (sneaky.existsAsFile());
        EXPECT_EQ (sneaky.getParentDirectory(), place);
    }

    TEST_F (PrivateFolderTest, TempFoldersAreNewPrivateAndUniquelyNamed)
    {
        ASSERT_TRUE (plat::PrivateFolder::makePrivate (place).wasOk());

        std::set<juce::String> names;
        for (int i = 0; i < 50; ++i)
        {
            const auto f = plat::PrivateFolder::createTempFolderIn (place, "unpack-");
            ASSERT_TRUE (isRealFolder (f));
            EXPECT_EQ (f.getParentDirectory(), place);
            EXPECT_EQ (modeOf (f), 0700u);
            names.insert (f.getFileName());
        }
        EXPECT_EQ (names.size(), 50u);
    }

    TEST_F (PrivateFolderTest, TempFilesGoToTheUsersTempFolder)
    {
        const ScopedEnv xdg ("XDG_CACHE_HOME", base.getFullPathName());

        const auto f = plat::PrivateFolder::createTempFile ("crash_restore", ".tmp");
        ASSERT_TRUE (f.existsAsFile());
        EXPECT_EQ (f.getParentDirectory(), place.getChildFile ("tmp"));

        const auto d = plat::PrivateFolder::createTempFolder ("job");
        ASSERT_TRUE (d.isDirectory());
        EXPECT_EQ (d.getParentDirectory(), place.getChildFile ("tmp"));
    }

    TEST (PrivateFolderNames, RandomNamesUseLettersAndDigitsOnly)
    {
        const auto name = plat::PrivateFolder::makeRandomName (500);
        EXPECT_EQ (name.length(), 500);
        EXPECT_TRUE (name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
        EXPECT_NE (plat::PrivateFolder::makeRandomName (16), plat::PrivateFolder::makeRandomName (16));
    }
}
