#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.graph.connectToOutput": "action.graph.connectToOutput". */
    class GraphConnectToOutputAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3b009;
        static constexpr juce::uint32 actionFlags = 0x1f047;

        /** The command of the document's manager (null in the application's own). */
        explicit GraphConnectToOutputAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphConnectToOutputAction)
    };
}
