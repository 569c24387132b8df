#pragma once

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    /** The light colour theme: the base scheme with bluish mouse-over and pressed colours. */
    class StandardLookAndFeel : public BaseLookAndFeel
    {
    public:
        StandardLookAndFeel();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandardLookAndFeel)
    };
}
