#pragma once

#include "playback/graph/EnumPluginParameter.h"
#include "playback/graph/PluginParamEditor.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"

namespace pvl
{
    /** A drop-down list over a choice parameter. */
    class EnumParamEditor : public PluginParamEditor,
                            public juce::ComboBox::Listener
    {
    public:
        explicit EnumParamEditor (EnumPluginParameter& parameter);
        ~EnumParamEditor() override;

        /** Sizes the label and the list to the width and fills the list. */
        virtual void setup (int width);

        juce::ComboBox& getCombo() noexcept                             { return combo; }

        void getPreferredSize (int& width, int& height) override;
        void resized() override                                         { stackChildren(); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void comboBoxChanged (juce::ComboBox*) override;

    private:
        EnumPluginParameter& enumParameter;
        cmn::AppLabel nameLabel { {}, {} };
        cmn::AppComboBox combo;
    };
}
