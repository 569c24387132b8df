#include "CommandTestSupport.h"

#include "commands/framework/ActionManagerHost.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/DocCommandsHost.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace pvl::test
{
    TEST (DocCommandsHost, TheInstalledFactoryGivesTheDocumentItsCommandManagerAndBus)
    {
        auto doc = std::make_shared<TestDoc>();
        ASSERT_NE (doc->findCommands(), nullptr);
        EXPECT_NE (dynamic_cast<ActionManagerHost*> (doc->findCommands()), nullptr);
        EXPECT_EQ (&doc->getEventManager(), &doc->getActionManager().getEventManager());
        EXPECT_EQ (doc->getActionManager().getDocument(), doc.get());
        EXPECT_EQ (doc->getActionName (ActionManager::undoActionId), "Undo");
        EXPECT_EQ (doc->getActionCategoryName (ActionManager::editCategoryId), "Edit");

        RecordingListener listener;
        std::vector<std::pair<int, int>> updates;
        listener.onReceive = [&updates] (EventBase& e)
        {
            if (auto* update = dynamic_cast<UpdateEvent*> (&e))
                updates.emplace_back (update->getKind(), update->getValue());
        };

        doc->getEventManager().addListener (EventBase::updateType, &listener);
        doc->postTrackUpdate (5);                                   // sent at once
        doc->postUpdateEvent (UpdateEvent::playbackMapRebuilt, false);
        EXPECT_EQ (updates, (std::vector<std::pair<int, int>> { { 3, 5 } }));
        drainMessages();
        EXPECT_EQ (updates, (std::vector<std::pair<int, int>> { { 3, 5 }, { 4, -1 } }));
        doc->getEventManager().removeListener (EventBase::updateType, &listener);
    }

    TEST (DocCommandsHost, ADocumentMadeWithoutAFactoryHasNoCommandsAndSaysSo)
    {
        DocCommandsHost::setFactory ({});
        EXPECT_FALSE (DocCommandsHost::hasFactory());

        {
            auto doc = std::make_shared<TestDoc>();
            EXPECT_EQ (doc->findCommands(), nullptr);
            EXPECT_THROW (doc->getActionManager(), std::logic_error);
            EXPECT_EQ (doc->getActionName (ActionManager::undoActionId), juce::String());

            // The document's own announcements go nowhere instead of failing.
            doc->postTrackUpdate (2);
            doc->postRedrawEvent (1);
            doc->notifyCaretChanged (true, true);
            doc->setSong (doc->getSong());
            drainMessages();
        }

        ActionManagerHost::install();
        EXPECT_TRUE (DocCommandsHost::hasFactory());
    }
}
