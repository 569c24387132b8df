#pragma once

#include "commands/edit/ChangeDynamicAction.h"

namespace pvl
{
    /** "Mezzo Piano": "action.beat.set-dynamic.MezzoPiano". */
    class ChangeDynamicActionMezzoPiano : public ChangeDynamicAction
    {
    public:
        static constexpr int actionId = 0x38015;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDynamicActionMezzoPiano (SongDoc* document);

        /** A context of "Dynamic" (0x38011) with this command's value: the history entry
            belongs to that command. */
        static std::shared_ptr<ChangeDynamicAction::ActionContext> makeContext()
        {
            return ChangeDynamicAction::makeContext (63);
        }

        /** Ticked while the caret's velocity is 63. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDynamicActionMezzoPiano)
    };
}
