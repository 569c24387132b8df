#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Score track properties...": "Selected score track properties". */
    class ScoreTrackPropsAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3600f;
        static constexpr juce::uint32 actionFlags = 0x1f15f;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackPropsAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackPropsAction)
    };
}
