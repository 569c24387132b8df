#include "CommandTestSupport.h"

#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionPropAdapter.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        /** Counts the calls of each hook. */
        struct CountingAdapter : public ActionPropAdapter
        {
            using ActionPropAdapter::ActionPropAdapter;

            void onMeasureChanged (Caret&, bool, bool) override                          { ++measure; }
            void onBeatChanged (Caret&, Beat*, bool, bool) override                      { ++beat; }
            void onDurationChanged (const Duration&, bool, bool) override                { ++duration; }
            void onVelocityChanged (int v, bool, bool) override                          { ++velocity; lastVelocity = v; }
            void onNoteChanged (const std::shared_ptr<Note>&, bool, bool) override       { ++note; }
            void onOtherActionExecuted (int id) override                                 { others.push_back (id); }

            std::vector<int> counts() const     { return { measure, beat, duration, velocity, note }; }
            void clear()                        { measure = beat = duration = velocity = note = 0; others.clear(); }

            int measure = 0, beat = 0, duration = 0, velocity = 0, note = 0, lastVelocity = -1;
            std::vector<int> others;
        };

        constexpr int boundId = 0x37010, otherId = 0x37011;
    }

    struct ActionPropAdapterTest : public ::testing::Test, public ManagerFixture
    {
        ActionPropAdapterTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 2, 1));
            doc->getCaret()->setPosition (1, 960, 1, 79);
            addCommand (boundId, undoableFlags);
            addCommand (otherId, undoableFlags);
        }

        void sendUpdate (int kind)
        {
            doc->getEventManager().sendEvent (std::make_shared<UpdateEvent> (kind, -1));
        }

        const std::vector<int> none { 0, 0, 0, 0, 0 }, all { 1, 1, 1, 1, 1 };
    };

    TEST_F (ActionPropAdapterTest, FirstUpdateAndTheBoundCommandCallEveryHook)
    {
        CountingAdapter adapter (doc.get(), boundId, nullptr);

        sendUpdate (UpdateEvent::measureChanged);                    // another kind: nothing
        EXPECT_EQ (adapter.counts(), none);

        sendUpdate (UpdateEvent::caretChanged);
        EXPECT_EQ (adapter.counts(), all);

        adapter.clear();
        sendUpdate (UpdateEvent::caretChanged);                       // nothing changed
        EXPECT_EQ (adapter.counts(), none);

        ASSERT_TRUE (manager->perform (std::make_shared<TestContext> (boundId, 3), false, false));
        EXPECT_EQ (adapter.counts(), all);
        EXPECT_TRUE (adapter.others.empty());

        adapter.clear();
        ASSERT_TRUE (manager->perform (std::make_shared<TestContext> (otherId, 4), false, false));
        EXPECT_EQ (adapter.counts(), none);
        EXPECT_EQ (adapter.others, std::vector<int> { otherId });
    }

    TEST_F (ActionPropAdapterTest, MovingOntoABeatOfAnotherVelocityTakesItsVelocity)
    {
        CountingAdapter adapter (doc.get(), boundId, nullptr);
        sendUpdate (UpdateEvent::caretChanged);
        const int first = adapter.lastVelocity;
        adapter.clear();

        auto caret = doc->getCaret();
        caret->setPosition (1, 1920, 1, caret->getVelocity());
        ASSERT_NE (caret->getBeat(), nullptr);
        const int other = first == 47 ? 63 : 47;
        caret->getBeat()->getVoice()->setVelocity (other);

        sendUpdate (UpdateEvent::caretChanged);
        EXPECT_EQ (adapter.velocity, 1);
        EXPECT_EQ (adapter.lastVelocity, other);
        EXPECT_EQ (caret->getVelocity(), other);
        EXPECT_EQ (adapter.beat, 1);
        EXPECT_EQ (adapter.measure, 0);                             // the same measure
    }

    TEST_F (ActionPropAdapterTest, StopsListeningWhenDestroyed)
    {
        auto adapter = std::make_unique<CountingAdapter> (doc.get(), boundId, nullptr);
        auto* raw = adapter.get();
        EXPECT_TRUE (doc->getEventManager().isListening (EventBase::updateType, raw));
        EXPECT_TRUE (doc->getEventManager().isListening (EventBase::postExecutionType, raw));
        adapter.reset();
        EXPECT_FALSE (doc->getEventManager().isListening (EventBase::updateType, raw));
        EXPECT_FALSE (doc->getEventManager().isListening (EventBase::postExecutionType, raw));
        sendUpdate (UpdateEvent::caretChanged);                       // no call into the freed adapter
    }
}
