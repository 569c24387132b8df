#include "playback/graph/EnumPluginParameter.h"

#include "playback/graph/EnumParamEditor.h"

namespace pvl
{
    EnumPluginParameter::EnumPluginParameter (const juce::String& i, const juce::String& n, const juce::StringArray& c,
                                              int defaultIndex, int width)
        : PluginParameter (i, n, {}, (float) defaultIndex, 0.0f, (float) juce::jmax (0, c.size() - 1)),
          choices (c), editorWidth (width)
    {
    }

    int EnumPluginParameter::getNumSteps() const
    {
        return roundToIndex (maxValue - minValue);
    }

    PluginParamEditor* EnumPluginParameter::createEditor()
    {
        auto* editor = new EnumParamEditor (*this);
        editor->setup (editorWidth);
        return editor;
    }

    void EnumPluginParameter::saveState (juce::XmlElement& state) const
    {
        state.setAttribute (attributePrefix + id, roundToIndex (value));
    }

    void EnumPluginParameter::loadState (const juce::XmlElement& state)
    {
        const auto i = state.getIntAttribute (attributePrefix + id, roundToIndex (value));
        setValue ((float) juce::jlimit (0, juce::jmax (0, choices.size() - 1), i));
    }
}
