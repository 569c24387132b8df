#pragma once

#include "playback/graph/PluginParameter.h"

namespace pvl
{
    /** A choice among texts; the value is the chosen index. Edited with a drop-down list. */
    class EnumPluginParameter : public PluginParameter
    {
    public:
        /** The editor's width unless the creator gives one. */
        static constexpr int defaultEditorWidth = 160;

        EnumPluginParameter (const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                             int defaultIndex = 0, int editorWidth = defaultEditorWidth);

        const juce::StringArray& getChoices() const noexcept            { return choices; }
        int getEditorWidth() const noexcept                             { return editorWidth; }

        int getNumSteps() const override;
        float getInterval() const override                              { return 1.0f; }
        PluginParamEditor* createEditor() override;
        void saveState (juce::XmlElement& state) const override;
        void loadState (const juce::XmlElement& state) override;

    private:
        const juce::StringArray choices;
        const int editorWidth;
    };
}
