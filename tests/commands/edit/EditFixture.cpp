#include "commands/edit/EditFixture.h"

#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/SongEquality.h"
#include "score/model/SongFactory.h"

namespace pvl::test
{
    EditFixture::EditFixture()
        : doc (std::make_shared<TestDoc>())
    {
        manager = &doc->getActionManager();
        manager->setMask (editorMask);
        makeScore (4, 2);
    }

    EditFixture::~EditFixture()
    {
        manager->clearUndoHistory();
        closeMessageBoxes();
    }

    void EditFixture::makeScore (int numMeasures, int numTracks)
    {
        doc->setSong (makeSong (*doc->getSongManager(), numMeasures, numTracks));
        manager->clearUndoHistory();
        doc->setChanged (false);
        place (1, 1, 0);
    }

    bool EditFixture::run (const std::shared_ptr<ActionContextBase>& context)
    {
        return manager->perform (context, false, false);
    }

    bool EditFixture::undo()
    {
        const auto& history = manager->getHistory();
        const int index = manager->getHistoryIndex();

        if (index < 1 || index > (int) history.size())
            return false;

        return manager->perform (history[(size_t) index - 1], true, false);
    }

    bool EditFixture::redo()
    {
        const auto& history = manager->getHistory();
        const int index = manager->getHistoryIndex();

        if (index < 0 || index >= (int) history.size())
            return false;

        return manager->perform (history[(size_t) index], false, true);
    }

    void EditFixture::place (int trackNumber, int measureNumber, int beatIndex, int string)
    {
        auto m = measure (trackNumber, measureNumber);
        ASSERT_NE (m, nullptr);
        const auto& beats = m->getBeats();
        const auto tick = beatIndex < (int) beats.size() ? beats[(size_t) beatIndex]->getStart() : m->getHeader()->getStart();
        doc->getCaret()->setPosition (trackNumber, tick, string, doc->getCaret()->getVelocity());
    }

    std::shared_ptr<ScoreTrack> EditFixture::track (int number) const
    {
        return std::dynamic_pointer_cast<ScoreTrack> (doc->getSong()->getTrackByNumber (number));
    }

    std::shared_ptr<Measure> EditFixture::measure (int trackNumber, int measureNumber) const
    {
        auto t = track (trackNumber);
        return t != nullptr ? t->getMeasure (measureNumber - 1) : nullptr;
    }

    std::shared_ptr<Beat> EditFixture::beat (int trackNumber, int measureNumber, int beatIndex) const
    {
        auto m = measure (trackNumber, measureNumber);

        if (m == nullptr || beatIndex >= m->getNumBeats())
            return nullptr;

        return m->getBeats()[(size_t) beatIndex];
    }

    std::shared_ptr<Song> EditFixture::copySong() const
    {
        auto copy = doc->getSongFactory().createSong();
        doc->getSong()->copyTo (doc->getSongFactory(), *copy, true);
        return copy;
    }

    std::shared_ptr<Song> EditFixture::runAndCheckUndo (const std::shared_ptr<ActionContextBase>& context)
    {
        const auto before = copySong();
        const int entries = manager->getHistoryIndex();
        EXPECT_TRUE (run (context));
        EXPECT_EQ (historySize(), entries + 1);
        EXPECT_EQ (manager->getHistoryIndex(), entries + 1);
        EXPECT_TRUE (doc->isModified());
        const auto after = copySong();

        EXPECT_TRUE (undo());
        EXPECT_TRUE (songsEqual (*doc->getSong(), *before));
        EXPECT_TRUE (redo());
        EXPECT_TRUE (songsEqual (*doc->getSong(), *after));
        return after;
    }

    void EditFixture::expectRefused (const std::shared_ptr<ActionContextBase>& context)
    {
        const auto before = copySong();
        const int entries = historySize();
        const int index = manager->getHistoryIndex();
        const bool modified = doc->isModified();

        EXPECT_FALSE (run (context));
        EXPECT_EQ (historySize(), entries);
        EXPECT_EQ (manager->getHistoryIndex(), index);
        EXPECT_EQ (doc->isModified(), modified);
        EXPECT_TRUE (songsEqual (*doc->getSong(), *before));
    }

    int EditFixture::historySize() const
    {
        return (int) manager->getHistory().size();
    }
}
