#pragma once

#include "playback/graph/PluginParameter.h"

namespace pvl
{
    /** A choice between fixed entries (values 0..n-1) and a file from disk (value 100 and up,
        the file in filePath), with a list of recently used files shared by every file parameter
        of the same settings key and kept in the main settings. Message thread.
    */
    class FilePluginParameter : public PluginParameter
    {
    public:
        /** The value of the first recent file. */
        static constexpr int firstRecentIndex = 100;

        /** The menu id of "Browse for file...". */
        static constexpr int browseItemId = 1000;

        FilePluginParameter (const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                             const juce::String& settingsKey, const juce::String& fileFilter);
        ~FilePluginParameter() override;

        void setValue (float newValue) override;
        int getNumSteps() const override;
        float getInterval() const override                              { return 1.0f; }
        PluginParamEditor* createEditor() override;
        void saveState (juce::XmlElement& state) const override;
        void loadState (const juce::XmlElement& state) override;

        //==============================================================================
        /** The recent files of this parameter's settings key, most recent first. */
        juce::StringArray& getRecentFiles();

        /** Makes the path the first recent file, selects it and stores the list. */
        void addRecentFile (const juce::String& path);

        /** Chooses a file; an empty path only forgets the current one. */
        void setFile (const juce::String& path);

        const juce::String& getFilePath() const noexcept                { return filePath; }
        const juce::StringArray& getChoices() const noexcept            { return choices; }
        int getEditorWidth() const noexcept                             { return editorWidth; }
        const juce::String& getSettingsKey() const noexcept             { return settingsKey; }
        const juce::String& getFileFilter() const noexcept              { return fileFilter; }

    private:
        const juce::StringArray choices;
        const int editorWidth;
        const juce::String settingsKey;
        juce::String filePath;
        const juce::String fileFilter;
    };
}
