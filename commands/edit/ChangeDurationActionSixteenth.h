#pragma once

#include "commands/edit/ChangeDurationAction.h"

namespace pvl
{
    /** "Sixteenth": "Sixteenth". */
    class ChangeDurationActionSixteenth : public ChangeDurationAction
    {
    public:
        static constexpr int actionId = 0x3800a;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDurationActionSixteenth (SongDoc* document);

        /** A context of "Duration" (0x38005) with this command's value: the history entry
            belongs to that command. */
        static std::shared_ptr<ChangeDurationAction::ActionContext> makeContext()
        {
            return ChangeDurationAction::makeContext (16);
        }

        /** Ticked while the caret's duration value is 16. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDurationActionSixteenth)
    };
}
