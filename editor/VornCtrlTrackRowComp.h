#pragma once

#include "editor/CtrlTrackRowComp.h"
#include "commands/framework/EventListener.h"

namespace pvl
{
    /** The row of the Vorn play-along track (-8); it repaints on the document's updates of kind 20. */
    class VornCtrlTrackRowComp : public CtrlTrackRowComp,
                                 public EventListener
    {
    public:
        explicit VornCtrlTrackRowComp (SongDoc& document);
        ~VornCtrlTrackRowComp() override;

        void onEvent (EventBase&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornCtrlTrackRowComp)
    };
}
