#pragma once

#include "commands/edit/ChangeDynamicAction.h"

namespace pvl
{
    /** "Mezzo Forte": "action.beat.set-dynamic.MezzoForte". */
    class ChangeDynamicActionMezzoForte : public ChangeDynamicAction
    {
    public:
        static constexpr int actionId = 0x38016;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDynamicActionMezzoForte (SongDoc* document);

        /** A context of "Dynamic" (0x38011) with this command's value: the history entry
            belongs to that command. */
        static std::shared_ptr<ChangeDynamicAction::ActionContext> makeContext()
        {
            return ChangeDynamicAction::makeContext (79);
        }

        /** Ticked while the caret's velocity is 79. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDynamicActionMezzoForte)
    };
}
