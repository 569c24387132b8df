#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.track.set-reverb": "action.track.set-reverb". */
    class ScoreTrackReverbAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3600d;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackReverbAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackReverbAction)
    };
}
