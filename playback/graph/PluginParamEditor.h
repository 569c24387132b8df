#pragma once

#include "playback/graph/PluginParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** The base of the controls that edit one internal plug-in parameter and follow it: each
        control listens to its parameter and shows changes made elsewhere. Message thread.
    */
    class PluginParamEditor : public juce::Component,
                              public juce::ChangeListener
    {
    public:
        static constexpr int knobSize = 72;

        explicit PluginParamEditor (PluginParameter& parameter);
        ~PluginParamEditor() override;

        /** The size the control wants. */
        virtual void getPreferredSize (int& width, int& height);

        void changeListenerCallback (juce::ChangeBroadcaster*) override {}

        PluginParameter& getParameter() const noexcept                  { return parameter; }

    protected:
        /** Makes the name label: the parameter's name, transparent to the mouse. */
        void setUpNameLabel (juce::Label& label, juce::Justification justification, int width);

        /** Places the children from top to bottom at x = 0, each at its own size. */
        void stackChildren();

        PluginParameter& parameter;
        juce::Font font;
        int labelHeight;
        int comboHeight;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParamEditor)
    };
}
