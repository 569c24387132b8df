#include "playback/graph/FilePluginParameter.h"

#include "playback/graph/FileParamEditor.h"
#include "playback/graph/PluginSettings.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <map>
#include <memory>

namespace pvl
{
    namespace
    {
        constexpr int minimumEditorWidth = 360;

        // The shared recent lists, by settings key; emptied when the last file parameter goes, so
        // the next one reads the lists from the settings again. Message thread only.
        struct RecentLists
        {
            struct Entry
            {
                juce::RecentlyOpenedFilesList list;
                juce::StringArray names;

                void sync()
                {
                    names.clearQuick();

                    for (int i = 0; i < list.getNumFiles(); ++i)
                        names.add (list.getFile (i).getFullPathName());
                }
            };

            std::map<juce::String, std::shared_ptr<Entry>> byKey;
            int livingParameters = 0;
        };

        RecentLists& getRecentLists()
        {
            static RecentLists lists;
            return lists;
        }

        int measureEditorWidth (const juce::StringArray& choices)
        {
            const juce::Font font (juce::LookAndFeel::getDefaultLookAndFeel().getPopupMenuFont());
            auto width = minimumEditorWidth;
            const auto margin = (int) std::ceil (font.getStringWidthFloat ("WWW"));

            for (const auto& choice : choices)
                width = juce::jmax (width, margin + (int) std::ceil (font.getStringWidthFloat (choice)));

            return width;
        }
    }

    FilePluginParameter::FilePluginParameter (const juce::String& i, const juce::String& n, const juce::StringArray& c,
                                              const juce::String& key, const juce::String& filter)
        : PluginParameter (i, n, {}, 0.0f, -1.0f, (float) (c.size() - 1), 0.0f, (float) (c.size() - 1)),
          choices (c), editorWidth (measureEditorWidth (c)), settingsKey (key), fileFilter (filter)
    {
        ++getRecentLists().livingParameters;
    }

    FilePluginParameter::~FilePluginParameter()
    {
        auto& lists = getRecentLists();

        if (--lists.livingParameters == 0)
            lists.byKey.clear();
    }

    void FilePluginParameter::setValue (float newValue)
    {
        // Re-choosing the current entry still reaches the listeners.
        storeValue (newValue);
        sendChangeMessage();
    }

    int FilePluginParameter::getNumSteps() const
    {
        return roundToIndex (maxValue - minValue);
    }

    PluginParamEditor* FilePluginParameter::createEditor()
    {
        return new FileParamEditor (*this, editorWidth, fileFilter);
    }

    void FilePluginParameter::saveState (juce::XmlElement& state) const
    {
        const auto index = roundToIndex (value);
        state.setAttribute (id + "_idx", index);

        if (index >= firstRecentIndex)
            state.setAttribute (id + "_file", filePath);
    }

    void FilePluginParameter::loadState (const juce::XmlElement& state)
    {
        const auto index = state.getIntAttribute (id + "_idx", roundToIndex (defaultValue));
        setValue ((float) index);

        if (index < firstRecentIndex)
            return;

        const auto stored = state.getStringAttribute (id + "_file");
        filePath = stored.isEmpty() ? juce::String() : juce::File::getCurrentWorkingDirectory().getChildFile (stored).getFullPathName();

        if (filePath.isNotEmpty() && juce::File (filePath).existsAsFile())
            addRecentFile (filePath);
        else
            setValue (defaultValue);
    }

    juce::StringArray& FilePluginParameter::getRecentFiles()
    {
        auto& entry = getRecentLists().byKey[settingsKey];

        if (entry == nullptr)
        {
            entry = std::make_shared<RecentLists::Entry>();
            entry->list.restoreFromString (PluginSettings::getMain().getValue (settingsKey));
            entry->sync();
        }

        return entry->names;
    }

    void FilePluginParameter::addRecentFile (const juce::String& path)
    {
        setValue ((float) firstRecentIndex);
        getRecentFiles();

        auto& entry = *getRecentLists().byKey[settingsKey];
        entry.list.addFile (juce::File (path));
        entry.sync();

        PluginSettings::getMain().setValue (settingsKey, entry.names.joinIntoString ("\n"));
        PluginSettings::saveIfNeeded();
    }

    void FilePluginParameter::setFile (const juce::String& path)
    {
        filePath = path;

        if (path.isNotEmpty())
            addRecentFile (filePath);
    }
}
