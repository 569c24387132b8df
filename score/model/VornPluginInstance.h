#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <memory>

namespace juce
{
    class AudioPlayHead;
}

namespace vorn
{
    class VornDeviceManager;
}

namespace pvl
{
    /** The modelling engine as one internal plug-in of the application, as far as the song
        model reaches it: the Vorn processor it owns.

        The stand-in that the plug-in graph and hosting subsystem replaces.
    */
    class VornPluginInstance
    {
    public:
        VornPluginInstance();
        virtual ~VornPluginInstance();

        /** The Vorn processor of the instance. */
        vorn::VornDeviceManager& getDeviceManager() const noexcept     { return *deviceManager; }

        /** The transport the modelling engine follows (its host tempo), or null. Set on the
            message thread; the audio thread reads it. */
        void setPlayHead (juce::AudioPlayHead* newPlayHead) noexcept    { playHead = newPlayHead; }
        juce::AudioPlayHead* getPlayHead() const noexcept               { return playHead.load(); }

    private:
        std::unique_ptr<vorn::VornDeviceManager> deviceManager;
        std::atomic<juce::AudioPlayHead*> playHead { nullptr };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornPluginInstance)
    };
}
