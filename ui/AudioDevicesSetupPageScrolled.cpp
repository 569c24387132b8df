#include "ui/AudioDevicesSetupPageScrolled.h"
#include "app/AppBase.h"
#include "ui/LobbyAudioDevicesPage.h"

namespace cmn
{
    namespace
    {
        juce::AudioDeviceManager& getApplicationDeviceManager()
        {
            if (auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating()))
                return app->getAudioDeviceManager();

            // Without an application there is no device to set up: an empty manager shows an empty page.
            static juce::AudioDeviceManager none;
            return none;
        }
    }

    AudioDevicesSetupPageScrolled::AudioDevicesSetupPageScrolled (int pageId, LobbyViewBase* owner, bool showMidiInputs)
        : LobbyPageScrolled (pageId, owner, {},
                             new LobbyAudioDevicesPage (pageId, owner, {}, getApplicationDeviceManager(), showMidiInputs))
    {
    }

    AudioDevicesSetupPageScrolled::~AudioDevicesSetupPageScrolled() = default;
}
