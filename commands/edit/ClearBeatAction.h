#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Clear Beat": "Clear the current beat". */
    class ClearBeatAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38000;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ClearBeatAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClearBeatAction)
    };
}
