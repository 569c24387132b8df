#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.track.set_audio_time_offset": "action.track.set_audio_time_offset". */
    class ScoreTrackTimeOffsetAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36019;
        static constexpr juce::uint32 actionFlags = 0x1f157;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackTimeOffsetAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackTimeOffsetAction)
    };
}
