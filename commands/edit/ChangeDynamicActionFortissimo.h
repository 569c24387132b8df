#pragma once

#include "commands/edit/ChangeDynamicAction.h"

namespace pvl
{
    /** "Fortissimo": "action.beat.set-dynamic.Fortissimo". */
    class ChangeDynamicActionFortissimo : public ChangeDynamicAction
    {
    public:
        static constexpr int actionId = 0x38018;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDynamicActionFortissimo (SongDoc* document);

        /** Ticked while the caret's velocity is 111. */
        bool isChecked() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDynamicActionFortissimo)
    };
}
