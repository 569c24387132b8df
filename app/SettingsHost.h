#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace pvl
{
    /** What the score side's settings ask of the app-global object: the name of the main settings
        file, the application's own defaults for it, and the options every settings file is made
        with.

        The app-global object implements this and hands itself to its pvl::AppSettings; the answers
        given here are complete on their own, so the settings work before that object exists.
    */
    class SettingsHost
    {
    public:
        /** The name of the main settings file. */
        static constexpr const char* defaultMainSettingsName = "_app";

        /** How long a settings file waits after its last change before writing itself. */
        static constexpr int saveDelayMs = 3000;

        virtual ~SettingsHost() = default;

        /** The main settings file's name, without folder and suffix. */
        virtual juce::String getMainSettingsName() const      { return defaultMainSettingsName; }

        /** Writes the application's defaults into the main settings file, before stored values are read over them. */
        virtual void addDefaultSettings (juce::PropertySet&) {}

        /** The options of a settings file: its name and suffix, and the maker's and product's folder
            (separated by the platform's separator) inside the user's application data folder. */
        virtual juce::PropertiesFile::Options getSettingsOptions (const juce::String& name, const juce::String& suffix) const;
    };
}
