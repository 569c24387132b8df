#pragma once

#include "app/services/FrameWndBase.h"

namespace pvl
{
    /** The score side's main frame window around the main client window, in the least form the
        shell needs until the frame windows' own issue.
    */
    class SarnFrameWindow : public cmn::FrameWndBase
    {
    public:
        /** A window titled with the application's name around the client window. */
        SarnFrameWindow (const juce::String& applicationName, std::shared_ptr<cmn::ClientWndBase> clientWindow);
        ~SarnFrameWindow() override = default;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnFrameWindow)
    };
}
