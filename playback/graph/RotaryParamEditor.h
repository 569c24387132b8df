#pragma once

#include "playback/graph/PluginParamEditor.h"
#include "ui/AppLabel.h"

namespace pvl
{
    /** A knob over a continuous parameter: the parameter's fraction is shown on its display range. */
    class RotaryParamEditor : public PluginParamEditor,
                              public juce::Slider::Listener
    {
    public:
        explicit RotaryParamEditor (PluginParameter& parameter);
        ~RotaryParamEditor() override;

        juce::Slider& getKnob() noexcept                                { return knob; }

        void resized() override                                         { stackChildren(); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { updateKnob(); }
        void sliderValueChanged (juce::Slider*) override;
        void sliderDragStarted (juce::Slider*) override                 { parameter.beginChangeGesture(); }
        void sliderDragEnded (juce::Slider*) override                   { parameter.endChangeGesture(); }

    private:
        void updateKnob();

        cmn::AppLabel nameLabel { {}, {} };
        juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
    };
}
