#include "app/AppSettings.h"

#include <juce_events/juce_events.h>

int main (int, char**)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    // Until the application object exists, a start only loads the settings and stores them back.
    pvl::SettingsHost settingsHost;
    pvl::AppSettings settings (settingsHost);
    settings.load();
    settings.saveAll();

    return 0;
}
