#pragma once

#include "commands/edit/ChangeDynamicAction.h"

namespace pvl
{
    /** "Pianissimo": "action.beat.set-dynamic.Pianissimo". */
    class ChangeDynamicActionPianissimo : public ChangeDynamicAction
    {
    public:
        static constexpr int actionId = 0x38013;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDynamicActionPianissimo (SongDoc* document);

        /** Ticked while the caret's velocity is 31. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDynamicActionPianissimo)
    };
}
