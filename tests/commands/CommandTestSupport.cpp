#include "CommandTestSupport.h"
#include "support/QuarterNoteSong.h"

#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManagerHost.h"
#include "app/AppLog.h"
#include "score/model/Beat.h"
#include "score/layout/SongManager.h"
#include "score/model/InstrString.h"
#include "score/model/Note.h"
#include "score/model/Voice.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "support/TestHelpers.h"

#include <stdexcept>
#include <thread>

namespace pvl::test
{
    // The documents of these tests get their command managers as the application's do.
    const bool commandTestsDocumentFactoryInstalled = [] { ActionManagerHost::install(); return true; }();

    namespace
    {
        class RecordingDestination : public juce::AnalyticsDestination
        {
        public:
            explicit RecordingDestination (AnalyticsRecorder& r) : recorder (r) {}

            void logEvent (const AnalyticsEvent& event) override
            {
                recorder.add ({ event.name, event.eventType, event.parameters });
            }

        private:
            AnalyticsRecorder& recorder;
        };
    }

    AnalyticsRecorder::AnalyticsRecorder()
    {
        cmn::AppLog::open (makeTempFolder ("log").getChildFile ("_app.log"), "test");
        juce::Analytics::getInstance()->addDestination (new RecordingDestination (*this));
    }

    AnalyticsRecorder& AnalyticsRecorder::get()
    {
        static AnalyticsRecorder recorder;
        return recorder;
    }

    void AnalyticsRecorder::clear()
    {
        const std::lock_guard<std::mutex> g (mutex);
        events.clear();
    }

    std::vector<AnalyticsRecorder::Event> AnalyticsRecorder::getEvents() const
    {
        const std::lock_guard<std::mutex> g (mutex);
        return events;
    }

    std::vector<juce::String> AnalyticsRecorder::getNames() const
    {
        std::vector<juce::String> names;

        for (auto& e : getEvents())
            names.push_back (e.name);

        return names;
    }

    std::vector<AnalyticsRecorder::Event> AnalyticsRecorder::find (const juce::String& name) const
    {
        std::vector<Event> found;

        for (auto& e : getEvents())
            if (e.name == name)
                found.push_back (e);

        return found;
    }

    void AnalyticsRecorder::add (const Event& e)
    {
        const std::lock_guard<std::mutex> g (mutex);
        events.push_back (e);
    }

    //==============================================================================
    std::shared_ptr<Song> makeSong (SongManager& manager, int numMeasures, int numTracks)
    {
        return makeQuarterNoteSong (manager, numMeasures, numTracks);
    }

    //==============================================================================
    TestDoc::TestDoc() : SongDoc (nullptr, nullptr, nullptr) {}

    bool TestAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        ++executions;

        if (onExecute)
            onExecute();

        if (throwOnExecute)
            throw std::runtime_error ("execute failed");

        if (fail)
            return false;

        auto& c = static_cast<TestContext&> (*context);
        c.previous = value;
        value = c.value;
        return true;
    }

    void TestAction::undo (const std::shared_ptr<ActionContextBase>& context)
    {
        ++undos;

        if (throwOnUndo)
            throw std::runtime_error ("undo failed");

        value = static_cast<TestContext&> (*context).previous;
    }

    void RecordingListener::onEvent (EventBase& event)
    {
        types.push_back (event.getType());

        if (auto* e = dynamic_cast<ActionEvent*> (&event))
            actionIds.push_back (e->getActionId());

        if (onReceive)
            onReceive (event);
    }

    //==============================================================================
    ManagerFixture::ManagerFixture()
        : doc (std::make_shared<TestDoc>())
    {
        AnalyticsRecorder::get();
        manager = &doc->getActionManager();
        manager->setMask (editorMask);
    }

    std::shared_ptr<TestAction> ManagerFixture::addCommand (int id, juce::uint32 flags)
    {
        auto action = std::make_shared<TestAction> (doc.get(), id, flags, value);
        auto category = manager->findCategory (ActionManager::editCategoryId);

        if (category == nullptr)
            category = manager->addCategory (std::make_shared<ActionCategoty> (ActionManager::editCategoryId, "Edit"));

        manager->addAction (category, action);
        return action;
    }

    juce::TextButton* buttonNamed (cmn::AppDialogPanel& dialog, const juce::String& text)
    {
        for (auto* b : dialog.getButtonRow())
            if (b->getButtonText() == text)
                return b;

        return nullptr;
    }

    void closeMessageBoxes()
    {
        drainMessages();

        for (bool closed = true; closed;)
        {
            closed = false;
            auto& desktop = juce::Desktop::getInstance();

            for (int i = desktop.getNumComponents(); --i >= 0;)
            {
                if (auto* box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                {
                    box->exitModalState (0);
                    drainMessages();
                    closed = true;
                    break;
                }
            }
        }
    }

    void ManagerFixture::runPosted (const std::shared_ptr<ActionContextBase>& context)
    {
        manager->postAction (context);
        drainMessages();
    }

    void ManagerFixture::undoPosted()
    {
        manager->postUndo();
        drainMessages();
    }

    void ManagerFixture::redoPosted()
    {
        manager->postRedo();
        drainMessages();
    }

    bool ManagerFixture::isCommandLockFreeForOtherThreads() const
    {
        bool taken = false;
        auto& lock = doc->getCommandLock();

        std::thread other ([&]
        {
            if (lock.tryEnter())
            {
                taken = true;
                lock.exit();
            }
        });

        other.join();
        return taken;
    }
}
