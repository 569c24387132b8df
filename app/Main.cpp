#include "app/AppLog.h"
#include "app/AppSettings.h"
#include "app/Version.h"

#include <juce_events/juce_events.h>

int main (int, char**)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    // Until the application object exists, a start opens the application log beside the settings,
    // loads the settings, stores them back and ends.
    pvl::SettingsHost settingsHost;
    const auto dataFolder = pvl::AppSettings::getSettingsFile (
        settingsHost.getSettingsOptions (settingsHost.getMainSettingsName(), "settings")).getParentDirectory();

    cmn::AppLog::open (dataFolder.getChildFile ("_app.log"), cmn::Version().getVersionText());
    cmn::AppLog::logEvent ("app_start");

    pvl::AppSettings settings (settingsHost);
    cmn::AppLog::logEvent ("load settings");
    settings.load();
    settings.saveAll();

    cmn::AppLog::logEvent ("app_shutdown");
    cmn::AppLog::close();
    return 0;
}
