#include "app/shell/RecoveryCopy.h"
#include "platform/Clock.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "score/model/Song.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    using pvl::RecoveryCopy;

    TEST (RecoveryCopy, AChangedSongIsKeptAtMostEveryThirtySecondsAndTheDocumentIsLeftAlone)
    {
        plat::ManualClock clock;
        const plat::ScopedClock useClock (clock);

        pvl::SongDocFactory factory;
        factory.buildTemplates();
        const auto folder = pvl::test::makeTempFolder ("recovery");
        const auto own = folder.getChildFile ("Mine.song");

        std::shared_ptr<pvl::SongDoc> current = factory.newDocument (0);
        ASSERT_EQ (current->saveToFile (own.getFullPathName()), "");
        current->setFilePath (own.getFullPathName());
        juce::MemoryBlock ownBytes;
        ASSERT_TRUE (own.loadFileAsData (ownBytes));

        const auto name = RecoveryCopy::makeFileIn (folder);
        EXPECT_TRUE (name.getFileName().matchesWildcard ("temp_*.crash_restore", false)) << name.getFileName();
        EXPECT_TRUE (name.getFileNameWithoutExtension().substring (5).containsOnly ("0123456789abcdef"));
        EXPECT_NE (RecoveryCopy::makeFileIn (folder), name);

        auto copy = std::make_unique<RecoveryCopy> (name, [&current] { return current; });

        // Unchanged: nothing to keep.
        copy->update();
        EXPECT_FALSE (name.exists());

        current->markChangedAndNotify (true);
        copy->update();
        ASSERT_TRUE (name.existsAsFile());
        EXPECT_EQ (current->getFilePath(), own.getFullPathName());
        EXPECT_TRUE (current->isModified());
        juce::MemoryBlock after;
        ASSERT_TRUE (own.loadFileAsData (after));
        EXPECT_TRUE (after == ownBytes);

        // The copy reads back as the song.
        auto restored = factory.openDocument (name.getFullPathName(), false);
        ASSERT_NE (restored, nullptr);
        EXPECT_EQ (restored->getSong()->getScoreTracks().size(), current->getSong()->getScoreTracks().size());

        // Not again within 30 s, then again.
        ASSERT_TRUE (name.deleteFile());
        clock.advance (RecoveryCopy::minimumIntervalMs - 1);
        copy->update();
        EXPECT_FALSE (name.exists());
        clock.advance (1);
        copy->update();
        EXPECT_TRUE (name.existsAsFile());

        // Another song is kept at once.
        current = factory.newDocument (0);
        current->markChangedAndNotify (true);
        ASSERT_TRUE (name.deleteFile());
        copy->update();
        EXPECT_TRUE (name.existsAsFile());

        // Saved (or closed): the copy goes, and an orderly end leaves none.
        current->setChanged (false);
        copy->update();
        EXPECT_FALSE (name.exists());

        current->markChangedAndNotify (true);
        copy->update();
        EXPECT_TRUE (name.existsAsFile());
        copy.reset();
        EXPECT_FALSE (name.exists());
    }
}
