#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** Sends the component a synthetic mouse exit (main mouse source, position zero, no modifier
        keys), so that a button drops its hover look before a popup opens from it. Null is ignored. */
    void sendMouseExit (juce::Component*);
}
