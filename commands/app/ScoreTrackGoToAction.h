#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.track.goto": "action.track.goto". */
    class ScoreTrackGoToAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36010;
        static constexpr juce::uint32 actionFlags = 0x1f0c7;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackGoToAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackGoToAction)
    };
}
