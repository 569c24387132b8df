#pragma once

#include "ui/LobbyPageScrolled.h"

namespace cmn
{
    /** The audio settings page of a settings view: a LobbyAudioDevicesPage on the application's
        device manager, in a viewport. */
    class AudioDevicesSetupPageScrolled : public LobbyPageScrolled
    {
    public:
        AudioDevicesSetupPageScrolled (int id, LobbyViewBase* view, bool showMidiInputs);
        ~AudioDevicesSetupPageScrolled() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDevicesSetupPageScrolled)
    };
}
