#pragma once

#include "ui/FrameWndBase.h"

namespace pvl
{
    /** The score side's main window around the main client window. At the very first start (no
        shut-down recorded yet) it fills the display that holds the mouse pointer, and it logs
        where it stands. Files dropped on the frame itself are left to the components inside it.
    */
    class SarnFrameWindow : public cmn::FrameWndBase,
                            public juce::ApplicationCommandTarget,
                            public juce::ChangeListener,
                            public juce::FileDragAndDropTarget,
                            public cmn::LatestVersionChecker::Listener,
                            public juce::Timer
    {
    public:
        /** The settings value written at every shut-down; empty before the first one. */
        static constexpr const char* lastShutdownKey = "recent.etc";

        /** A window titled with the application's name around the client window. */
        explicit SarnFrameWindow (std::shared_ptr<cmn::ClientWndBase> clientWindow);
        ~SarnFrameWindow() override = default;

        /** The first start's bounds on a display's user area: 16 lower, 32 shorter. */
        static juce::Rectangle<int> getFirstStartBounds (juce::Rectangle<int> userArea);

        void visibilityChanged() override                                   {}
        void lookAndFeelChanged() override                                  {}
        void paint (juce::Graphics&) override;
        void handleCommandMessage (int) override                            {}
        void activeWindowStatusChanged() override                           {}

        juce::ApplicationCommandTarget* getNextCommandTarget() override     { return findFirstTargetParentComponent(); }
        void getAllCommands (juce::Array<juce::CommandID>&) override        {}
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
        bool perform (const InvocationInfo&) override                       { return false; }

        void changeListenerCallback (juce::ChangeBroadcaster*) override     {}

        bool isInterestedInFileDrag (const juce::StringArray&) override     { return false; }
        void fileDragEnter (const juce::StringArray&, int, int) override    {}
        void fileDragMove (const juce::StringArray&, int, int) override     {}
        void fileDragExit (const juce::StringArray&) override               {}
        void filesDropped (const juce::StringArray&, int, int) override     {}

        void versionCheckFinished (cmn::LatestVersionChecker&) override     {}
        void timerCallback() override                                       {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnFrameWindow)
    };
}
