#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Next measure": "Next measure". */
    class TransportSeekForwardAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33003;
        static constexpr juce::uint32 actionFlags = 0x1f0cf;

        /** The command of the document's manager (null in the application's own). */
        explicit TransportSeekForwardAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSeekForwardAction)
    };
}
