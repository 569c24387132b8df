#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** The base of every view that a client window shows one at a time (the welcome view, a
        document's editor view, the settings view). Views are held through shared pointers: the
        client window takes its share from the view itself. The view is opaque.

        Message thread only.
    */
    class ViewBase : public juce::Component,
                     public std::enable_shared_from_this<ViewBase>
    {
    public:
        ViewBase();
        ~ViewBase() override = default;

        /** The view has just become the client window's current view. */
        virtual void activated()                                    {}

        /** The menu bar the main window shows while this view is current; none by default. */
        virtual juce::MenuBarModel* getMenuBarModel()               { return nullptr; }

        /** A slide between views is about to start: a view holding a native child window hides it. */
        virtual void transitionStarted()                            {}

        /** The slide is over and the view is current: native child windows show again. */
        virtual void transitionFinished()                           {}

        void paint (juce::Graphics&) override                       {}
        void resized() override                                     {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewBase)
    };
}
