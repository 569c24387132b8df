#include "CommandTestSupport.h"

#include "commands/framework/ActionDialog.h"
#include "score/doc/Caret.h"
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

        EXPECT_TRUE (static_cast<juce::Component*> (window.getComponent())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        drainMessages();
        EXPECT_EQ (window.getComponent(), nullptr);
        EXPECT_EQ (deleted, 1);
    }
}
