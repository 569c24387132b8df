#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** The base of every view that the main client window shows: a component held through a
        shared pointer, told when it is shown and hidden.

        The least form the settings view needs; the main windows' own views complete it.
        Message thread only.
    */
    class ViewBase : public juce::Component,
                     public std::enable_shared_from_this<ViewBase>
    {
    public:
        ViewBase() = default;
        ~ViewBase() override = default;

        /** Told when the client window made this view its current one, and when it switched away. */
        virtual void viewShown()                            {}
        virtual void viewHidden()                           {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewBase)
    };
}
