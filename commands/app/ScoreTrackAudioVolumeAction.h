#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.track.set-brack-volume": "action.track.set-brack-volume". */
    class ScoreTrackAudioVolumeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3600e;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackAudioVolumeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackAudioVolumeAction)
    };
}
