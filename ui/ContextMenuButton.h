#pragma once

#include "ui/SvgDrawableButton.h"

namespace cmn
{
    /** The small three-dots button that opens a row's or a panel's context menu; owners attach the
        menu to its click. A click drops its hover look, so none is left once the menu closes. */
    class ContextMenuButton : public SvgDrawableButton
    {
    public:
        ContextMenuButton();

    protected:
        void clicked() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextMenuButton)
    };
}
