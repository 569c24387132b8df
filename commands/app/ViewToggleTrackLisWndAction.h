#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"

namespace pvl
{
    /** "Track list": "action.view.toggle-track-list-wnd". */
    class ViewToggleTrackLisWndAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x3201d;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The command of the document's manager (null in the application's own). */
        explicit ViewToggleTrackLisWndAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewToggleTrackLisWndAction)
    };
}
