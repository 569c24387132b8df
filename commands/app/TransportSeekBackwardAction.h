#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Prev measure": "Prev measure". */
    class TransportSeekBackwardAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33002;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The command of the document's manager (null in the application's own). */
        explicit TransportSeekBackwardAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSeekBackwardAction)
    };
}
