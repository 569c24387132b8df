#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Go to first score track": "Go to first track". */
    class ScoreTrackGoFirstAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36003;
        static constexpr juce::uint32 actionFlags = 0x1f0cf;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackGoFirstAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackGoFirstAction)
    };
}
