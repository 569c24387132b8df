#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Add new score track": "Add new score track". */
    class ScoreTrackAddAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36000;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackAddAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackAddAction)
    };
}
