#pragma once

#include "commands/edit/ChangeDurationAction.h"

namespace pvl
{
    /** "Half": "Half". */
    class ChangeDurationActionHalf : public ChangeDurationAction
    {
    public:
        static constexpr int actionId = 0x38007;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDurationActionHalf (SongDoc* document);

        /** A context of "Duration" (0x38005) with this command's value: the history entry
            belongs to that command. */
        static std::shared_ptr<ChangeDurationAction::ActionContext> makeContext()
        {
            return ChangeDurationAction::makeContext (2);
        }

        /** Ticked while the caret's duration value is 2. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDurationActionHalf)
    };
}
