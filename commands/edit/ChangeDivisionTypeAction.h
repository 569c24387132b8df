#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Triplet": "action.beat.change-tuplet". */
    class ChangeDivisionTypeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38010;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDivisionTypeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDivisionTypeAction)
    };
}
