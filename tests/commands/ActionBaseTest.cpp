#include "CommandTestSupport.h"

#include "commands/framework/ActionCaretState.h"
#include "commands/framework/ActionCategoty.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    struct ActionBaseTest : public ::testing::Test
    {
        ActionBaseTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 10, 1));
        }

        std::shared_ptr<TestDoc> doc = std::make_shared<TestDoc>();
        int value = 0;
        TestAction command { doc.get(), 0x37010, undoableFlags, value };
    };

    namespace
    {
        enum class Accent { plain, ghost, accented, heavy };

        Accent accentOf (const Note& note)
        {
            auto& e = note.getEffect();
            return e.isHeavyAccentuatedNote() ? Accent::heavy
                 : e.isAccentuatedNote() ? Accent::accented
                 : e.isGhostNote() ? Accent::ghost : Accent::plain;
        }
    }

    TEST_F (ActionBaseTest, NewNotesTakeTheStrongestAccentOfVoiceZero)
    {
        auto& factory = doc->getSongFactory();

        struct Case { std::vector<Accent> existing; int voiceIndex; Accent newNote; Accent expected; };
        const Case cases[] = {
            { { Accent::plain, Accent::heavy, Accent::accented }, 0, Accent::ghost, Accent::heavy },
            { { Accent::plain, Accent::accented },                0, Accent::ghost, Accent::accented },
            { { Accent::plain },                                  0, Accent::ghost, Accent::ghost },
            { { Accent::heavy },                                  1, Accent::plain, Accent::plain },
        };

        for (auto& c : cases)
        {
            auto beat = factory.createBeat();

            for (auto a : c.existing)
            {
                auto note = factory.createNote();
                note->getEffect().setGhostNote (a == Accent::ghost);
                note->getEffect().setAccentuatedNote (a == Accent::accented);
                note->getEffect().setHeavyAccentuatedNote (a == Accent::heavy);
                beat->getVoice()->addNote (note);
            }

            auto added = factory.createNote();
            added->getEffect().setGhostNote (c.newNote == Accent::ghost);
            ActionBase::inheritAccent (beat.get(), c.voiceIndex, *added);
            EXPECT_EQ (accentOf (*added), c.expected);
        }
    }

    TEST_F (ActionBaseTest, GoingToMeasures)
    {
        doc->getCaret()->setPosition (1, 960, 2, 90);
        EXPECT_FALSE (command.goToMeasure (11));
        EXPECT_EQ (doc->getCaret()->getTick(), 960);

        EXPECT_TRUE (command.goToMeasure (4));
        EXPECT_EQ (doc->getCaret()->getTick(), 960 + 3 * 3840);
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 2);
        EXPECT_EQ (doc->getActionManager().resolveMeasureNumber (0), 4);
        EXPECT_EQ (doc->getActionManager().resolveMeasureNumber (7), 7);
    }

    TEST_F (ActionBaseTest, CaretSnapshotKeepsOnlyStringsTheTrackHas)
    {
        auto& caret = *doc->getCaret();
        caret.setPosition (1, 960 + 3840, 5, 70);
        caret.getCurrentDuration().setValue (16);

        ActionCaretState onString5 (*doc);
        EXPECT_EQ (onString5.getStringNumber(), 5);
        EXPECT_EQ (onString5.getVelocity(), 70);
        EXPECT_EQ (onString5.getDuration().getValue(), 16);

        auto& track = *caret.getTrack();
        std::vector<std::shared_ptr<InstrString>> strings (track.getStrings().begin(), track.getStrings().begin() + 4);
        track.clearStrings();

        for (auto& s : strings)
            track.addString (s);

        ActionCaretState fourStrings (*doc);
        EXPECT_EQ (fourStrings.getStringNumber(), 1);
    }

    TEST_F (ActionBaseTest, CategoriesOfferKeysOnlyForMappableCommandsOfTheMask)
    {
        ActionCategoty category (5, "Edit");
        int target = 0;
        auto hidden = std::make_shared<TestAction> (doc.get(), 1, 0x2003, target);
        auto mappable = std::make_shared<TestAction> (doc.get(), 2, 0x200b, target);

        category.addAction (hidden);
        EXPECT_EQ (hidden->getCategory(), "Edit");
        EXPECT_FALSE (category.hasKeyMappableAction (0x2000));

        category.addAction (mappable);
        EXPECT_TRUE (category.hasKeyMappableAction (0x2000));
        EXPECT_FALSE (category.hasKeyMappableAction (0x1000));
    }
}
