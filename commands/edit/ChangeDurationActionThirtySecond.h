#pragma once

#include "commands/edit/ChangeDurationAction.h"

namespace pvl
{
    /** "Thirty Second": "Thirty Second". */
    class ChangeDurationActionThirtySecond : public ChangeDurationAction
    {
    public:
        static constexpr int actionId = 0x3800b;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDurationActionThirtySecond (SongDoc* document);

        /** A context of "Duration" (0x38005) with this command's value: the history entry
            belongs to that command. */
        static std::shared_ptr<ChangeDurationAction::ActionContext> makeContext()
        {
            return ChangeDurationAction::makeContext (32);
        }

        /** Ticked while the caret's duration value is 32. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDurationActionThirtySecond)
    };
}
