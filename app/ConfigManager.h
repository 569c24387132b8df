#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace pvl
{
    /** One settings file, as the rest of the program uses it: a set of values by key that is
        written to disk a while after it changes.
    */
    class ConfigManager
    {
    public:
        virtual ~ConfigManager() = default;

        /** The values of the file, for every read and write. */
        virtual juce::PropertySet& getProperties() = 0;

        /** The same values as a properties file. */
        virtual juce::PropertiesFile& getPropertiesFile() = 0;

        /** Writes the file now if it has unsaved changes; false when writing failed. */
        virtual bool saveIfNeeded() = 0;

        /** The file on disk. */
        virtual juce::File getFile() const = 0;
    };
}
