#include "app/SettingsHost.h"
#include "app/Version.h"

namespace pvl
{
    juce::PropertiesFile::Options SettingsHost::getSettingsOptions (const juce::String& name, const juce::String& suffix) const
    {
        const cmn::Version version;

        juce::PropertiesFile::Options options;
        options.applicationName = name;
        options.filenameSuffix = suffix;
        options.folderName = version.companyName + juce::File::getSeparatorString() + version.folderName;
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = saveDelayMs;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.processLock = nullptr;
        return options;
    }
}
