#pragma once

#include "ui/AppComboBox.h"

namespace pvl
{
    /** The frets "0" to "24" as items with the ids 1 to 25. */
    class FretComboBox : public cmn::AppComboBox
    {
    public:
        FretComboBox();

        static constexpr int highestFret = 24;

        /** The selected fret; -1 when none is. */
        int getFret() const                                 { return getSelectedId() - 1; }

        /** Selects the fret's item; a fret outside 0 to 24 selects nothing. */
        void setFret (int fret);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretComboBox)
    };
}
