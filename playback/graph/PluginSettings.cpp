#include "playback/graph/PluginSettings.h"

#include "app/AppBase.h"

namespace pvl
{
    namespace
    {
        juce::PropertiesFile* getAppSettingsFile()
        {
            if (auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating()))
                return app->getSettings();

            return nullptr;
        }
    }

    juce::PropertySet& PluginSettings::getMain()
    {
        if (auto* file = getAppSettingsFile())
            return *file;

        static juce::PropertySet standalone;
        return standalone;
    }

    void PluginSettings::saveIfNeeded()
    {
        if (auto* file = getAppSettingsFile())
            file->saveIfNeeded();
    }
}
