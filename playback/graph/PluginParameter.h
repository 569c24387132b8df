#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl
{
    class PluginParamEditor;

    /** A setting of an internal plug-in: a continuous value in its own units (not the 0..1
        fraction JUCE hosts use), the control that edits it, and its attribute in the plug-in's
        "plugin_params" state element ("param_" + id).

        The owning processor deletes it. Listeners hear of changes asynchronously on the message
        thread (juce::ChangeBroadcaster). The value itself is a plain float written on the
        message thread; processing reads it once per block.
    */
    class PluginParameter : public juce::AudioProcessorParameter,
                            public juce::ChangeBroadcaster
    {
    public:
        /** The prefix of the state attribute. */
        static constexpr const char* attributePrefix = "param_";

        /** A continuous parameter; a display range of 0 and 0 takes the value range. */
        PluginParameter (const juce::String& id, const juce::String& name, const juce::String& label,
                         float defaultValue, float minValue, float maxValue,
                         float displayStart = 0.0f, float displayEnd = 0.0f);
        ~PluginParameter() override;

        //==============================================================================
        float getValue() const override                                 { return value; }
        void setValue (float newValue) override;
        float getDefaultValue() const override                          { return defaultValue; }
        juce::String getName (int maximumStringLength) const override;
        juce::String getLabel() const override                          { return label; }
        int getNumSteps() const override;
        juce::String getText (float value, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;

        /** The knob step. */
        virtual float getInterval() const                               { return interval; }

        /** A new control for this parameter, owned by the caller. */
        virtual PluginParamEditor* createEditor();

        /** Writes the parameter's attribute(s) into the state element. */
        virtual void saveState (juce::XmlElement& state) const;

        /** Reads the parameter back from the state element. */
        virtual void loadState (const juce::XmlElement& state);

        //==============================================================================
        /** (value - min) / (max - min). */
        float getNormalisedValue() const noexcept                       { return (value - minValue) / (maxValue - minValue); }

        bool getBool() const noexcept                                   { return value != 0.0f; }
        void setBool (bool b)                                           { setValue (b ? 1.0f : 0.0f); }

        const juce::String& getId() const noexcept                      { return id; }
        float getMinValue() const noexcept                              { return minValue; }
        float getMaxValue() const noexcept                              { return maxValue; }
        float getDisplayStart() const noexcept                          { return displayStart; }
        float getDisplayEnd() const noexcept                            { return displayEnd; }

        /** Rounds to the nearest integer, ties to even, as every index of a parameter is rounded. */
        static int roundToIndex (float v) noexcept;

    protected:
        /** Stores the value without any notification. */
        void storeValue (float v) noexcept                              { value = v; }

        const juce::String id, name, label;
        const float defaultValue;
        float value;
        const float minValue, maxValue;
        const float displayStart, displayEnd;
        const float interval;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameter)
    };
}
