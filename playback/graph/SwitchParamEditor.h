#pragma once

#include "playback/graph/BoolPluginParameter.h"
#include "playback/graph/PluginParamEditor.h"
#include "playback/graph/SwitchButtonVert.h"
#include "ui/AppLabel.h"

namespace pvl
{
    /** A vertical switch over an on/off parameter. */
    class SwitchParamEditor : public PluginParamEditor,
                              public juce::Button::Listener
    {
    public:
        explicit SwitchParamEditor (BoolPluginParameter& parameter);
        ~SwitchParamEditor() override;

        juce::Button& getSwitch() noexcept                              { return button; }

        void resized() override                                         { stackChildren(); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void buttonClicked (juce::Button*) override;

    private:
        BoolPluginParameter& boolParameter;
        cmn::AppLabel nameLabel { {}, {} };
        SwitchButtonVert button;
    };
}
