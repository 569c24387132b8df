#pragma once

#include "commands/edit/ChangeDynamicAction.h"

namespace pvl
{
    /** "Forte Fortissimo": "action.beat.set-dynamic.ForteFortissimo". */
    class ChangeDynamicActionForteFortissimo : public ChangeDynamicAction
    {
    public:
        static constexpr int actionId = 0x38019;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDynamicActionForteFortissimo (SongDoc* document);

        /** Ticked while the caret's velocity is 127. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDynamicActionForteFortissimo)
    };
}
