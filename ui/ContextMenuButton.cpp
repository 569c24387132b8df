#include "ui/ContextMenuButton.h"

#include "ui/MouseExit.h"

namespace cmn
{
    namespace
    {
        constexpr int threeDotsIcon = 106;
    }

    ContextMenuButton::ContextMenuButton()
        : SvgDrawableButton (threeDotsIcon, 0.22f, juce::DrawableButton::ImageFitted, 0.75f, false)
    {
        setWantsKeyboardFocus (false);
    }

    void ContextMenuButton::clicked()
    {
        sendMouseExit (this);
        SvgDrawableButton::clicked();
    }
}
