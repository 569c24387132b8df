#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Move Beats Left": "action.beat.move-left". */
    class MoveBeatsLeftAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38001;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit MoveBeatsLeftAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoveBeatsLeftAction)
    };
}
