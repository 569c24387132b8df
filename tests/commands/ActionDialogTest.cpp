#include "CommandTestSupport.h"

#include "commands/app/TransportLoopAction.h"
#include "commands/framework/ActionDialog.h"
#include "commands/framework/ActionEvent.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/layout/SongManager.h"
#include "ui/CallOutDialog.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        template <typename ComponentClass>
        ComponentClass* findOnDesktop()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = dynamic_cast<ComponentClass*> (desktop.getComponent (i)))
                    return c;

            return nullptr;
        }

        /** Counts its own deletion. */
        struct Content : public juce::Component
        {
            explicit Content (int& deletedCount) : deleted (deletedCount)  { setName ("Tempo"); setSize (240, 120); }
            ~Content() override                                            { ++deleted; }
            int& deleted;
        };
    }

    TEST (ActionDialogTest, DialogReachesTheDocumentAndTakesNoClicksItself)
    {
        auto doc = std::make_shared<TestDoc>();
        ActionDialog dialog (doc.get(), "Tempo", cmn::AppDialogPanel::okButton | cmn::AppDialogPanel::cancelButton);

        EXPECT_EQ (dialog.getName(), "Tempo");
        EXPECT_EQ (dialog.getButtonRow().size(), 2);
        EXPECT_EQ (dialog.getActionManager(), &doc->getActionManager());
        EXPECT_EQ (dialog.getCaret(), doc->getCaret());
        bool self = true, children = false;
        dialog.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_TRUE (children);

        ActionDialog detached (nullptr, "Go to", cmn::AppDialogPanel::okButton);
        EXPECT_EQ (detached.getActionManager(), nullptr);
        EXPECT_EQ (detached.getCaret(), nullptr);
    }

    TEST (ActionDialogTest, CallOutPointsAtTheAnchorAndOwnsTheDialog)
    {
        ActionManager::showActionDialog (nullptr, nullptr);                     // ignored
        EXPECT_EQ (findOnDesktop<cmn::CallOutDialog>(), nullptr);

        juce::Component anchor;
        anchor.setBounds (300, 200, 40, 20);
        anchor.addToDesktop (0);
        anchor.setVisible (true);

        juce::Component::SafePointer<ActionDialog> dialog (new ActionDialog (nullptr, "Go to", cmn::AppDialogPanel::okButton));
        ActionManager::showActionDialog (dialog, &anchor);

        auto* callOut = dialog->findParentComponentOfClass<cmn::CallOutDialog>();
        ASSERT_NE (callOut, nullptr);
        EXPECT_TRUE (callOut->hasArrow());

        cmn::CallOutDialog::dismiss (callOut);
        drainMessages();
        EXPECT_EQ (dialog.getComponent(), nullptr);                             // deleted with the call-out
        EXPECT_EQ (findOnDesktop<cmn::CallOutDialog>(), nullptr);
    }

    TEST (ActionDialogTest, ModalDialogIsFixedInSizeAndEscapeEndsIt)
    {
        int deleted = 0;
        ActionManager::showActionModalDialog (nullptr);
        Content empty (deleted);
        empty.setSize (0, 50);
        ActionManager::showActionModalDialog (&empty);                           // no area: ignored
        EXPECT_EQ (findOnDesktop<juce::DialogWindow>(), nullptr);

        auto* content = new Content (deleted);
        ActionManager::showActionModalDialog (content);

        juce::Component::SafePointer<juce::DialogWindow> window (findOnDesktop<juce::DialogWindow>());
        ASSERT_NE (window.getComponent(), nullptr);
        EXPECT_EQ (window->getName(), "Tempo");
        EXPECT_FALSE (window->isResizable());
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_EQ (window->getContentComponent(), content);
        EXPECT_EQ (window->getContentComponent()->getWidth(), 240);
        EXPECT_EQ (window->getContentComponent()->getHeight(), 120);

        EXPECT_FALSE (window->isAlwaysOnTop());

        EXPECT_TRUE (static_cast<juce::Component*> (window.getComponent())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        drainMessages();
        EXPECT_EQ (window.getComponent(), nullptr);
        EXPECT_EQ (deleted, 1);

        // Another window of the process stays on top: so does the dialog.
        juce::Component floating;
        floating.setBounds (0, 0, 50, 50);
        floating.setAlwaysOnTop (true);
        floating.addToDesktop (0);
        ActionManager::showActionModalDialog (new Content (deleted));
        juce::Component::SafePointer<juce::DialogWindow> onTop (findOnDesktop<juce::DialogWindow>());
        ASSERT_NE (onTop.getComponent(), nullptr);
        EXPECT_TRUE (onTop->isAlwaysOnTop());
        onTop->setVisible (false);
        drainMessages();
        EXPECT_EQ (onTop.getComponent(), nullptr);
        EXPECT_EQ (deleted, 2);
    }
}

namespace pvl::test
{
    /** Collects the loop contexts posted to the manager. */
    struct TransportLoopPosts : public EventListener
    {
        void onEvent (EventBase& event) override
        {
            if (auto* e = dynamic_cast<ActionEvent*> (&event))
                if (auto loop = std::dynamic_pointer_cast<TransportLoopAction::ActionContext> (e->getContext()))
                    modes.push_back (loop->mode);
        }

        std::vector<MidiPlayerMode> modes;
    };

    struct TransportLoopTest : public ::testing::Test, public ManagerFixture
    {
        TransportLoopTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 4, 1));
            manager->getEventManager().addListener (EventBase::executionType, &posts);
            anchor.setBounds (100, 100, 30, 20);
            anchor.addToDesktop (0);
            anchor.setVisible (true);
        }

        ~TransportLoopTest() override
        {
            if (auto* callOut = findOnDesktop<cmn::CallOutDialog>())
                cmn::CallOutDialog::dismiss (callOut);

            drainMessages();
            manager->getEventManager().removeListener (EventBase::executionType, &posts);
        }

        TransportLoopPosts posts;
        juce::Component anchor;
    };

    TEST_F (TransportLoopTest, PostsTheGivenModeOnlyOnceTheLoopTurns)
    {
        MidiPlayerMode mode;
        mode.loopOn = true;
        mode.loopFrom = 2;
        mode.loopTo = 3;

        manager->runTransportLoop (mode, false, nullptr);
        EXPECT_TRUE (posts.modes.empty());
        drainMessages();
        ASSERT_EQ (posts.modes.size(), 1u);
        EXPECT_EQ (posts.modes[0], mode);
    }

    TEST_F (TransportLoopTest, AskingOpensTheDialogOrSwitchesTheLoopOff)
    {
        MidiPlayerMode given;
        given.tempoPercent = 80;

        struct Case { bool playerLoops, selected, enabled, opens; };
        const Case cases[] {
            { false, false, true,  true },          // not looping: the dialog
            { true,  true,  true,  true },          // looping over a selection: the dialog
            { false, false, false, false },         // the command refused: nothing at all
            { true,  false, true,  false } };       // looping over no selection: loop off, posted

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.playerLoops ? "loops " : "") + (c.selected ? "selected " : "") + (c.enabled ? "" : "refused"));
            MidiPlayerMode player;
            player.loopType = 2;
            player.loopOn = c.playerLoops;
            player.loopFrom = 3;
            doc->getMidiPlayer().setPlayerMode (player);
            doc->clearSelection (false);

            if (c.selected)
                doc->selectMeasures ({ doc->getCaret()->getMeasure() });

            doc->playing = ! c.enabled;            // the loop command is refused while playing
            posts.modes.clear();

            manager->runTransportLoop (given, true, &anchor);
            drainMessages();

            auto* callOut = findOnDesktop<cmn::CallOutDialog>();
            EXPECT_EQ (callOut != nullptr, c.opens);

            if (callOut != nullptr)
            {
                auto* dialog = dynamic_cast<TransportLoopAction::Dialog*> (&callOut->getContent());
                ASSERT_NE (dialog, nullptr);
                EXPECT_EQ (dialog->getMode(), given);
                EXPECT_EQ (dialog->getButtonRow().size(), 2);
                EXPECT_TRUE (posts.modes.empty());
                cmn::CallOutDialog::dismiss (callOut);
                drainMessages();
            }
            else if (c.enabled)
            {
                ASSERT_EQ (posts.modes.size(), 1u);
                auto expected = player;
                expected.loopOn = false;
                expected.loopType = 1;
                EXPECT_EQ (posts.modes[0], expected);
            }
            else
            {
                EXPECT_TRUE (posts.modes.empty());
            }
        }
    }
}
