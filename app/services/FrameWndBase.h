#pragma once

#include "app/services/ClientWndBase.h"

#include <memory>

namespace cmn
{
    /** A top-level window around a client window: it takes its place and size from the stored
        window position, keeps them when it goes, and asks the application to quit when its close
        button is pressed.

        The least form the shell needs until the frame windows' own issue.
    */
    class FrameWndBase : public juce::DocumentWindow
    {
    public:
        /** The smallest window, and the resize limit that no window reaches. */
        static constexpr int minimumWidth = 1024, minimumHeight = 640, maximumSize = 10000;

        /** A window titled with the name around the client window, which it shares. */
        FrameWndBase (const juce::String& title, std::shared_ptr<ClientWndBase> clientWindow);

        /** Stores the window's position first. */
        ~FrameWndBase() override;

        /** The client window. */
        ClientWndBase* getClientWindow() const noexcept     { return client.get(); }

        void closeButtonPressed() override;

    private:
        std::shared_ptr<ClientWndBase> client;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameWndBase)
    };
}
