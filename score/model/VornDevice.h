#pragma once

#include "score/model/VornEffectFactory.h"
#include <juce_core/juce_core.h>
#include <memory>

namespace vorn
{
    class VornPresetInfo;
    class VornPresetData;

    /** One Vorn processing rig, as far as presets and the application need it: its name, the
        effect factory and the building of editable presets from stored records.

        The stand-in that the modelling device subsystem replaces.
    */
    class VornDevice
    {
    public:
        /** The name a new device gets. */
        static constexpr const char* defaultName = "Default";

        VornDevice();
        virtual ~VornDevice();

        /** An editable preset built from a stored record. */
        std::shared_ptr<VornPresetData> createPresetData (const VornPresetInfo& record);

        VornEffectFactory& getEffectFactory() noexcept      { return effectFactory; }

        /** The name the device is shown under. */
        const juce::String& getName() const noexcept        { return name; }
        void setName (const juce::String& newName)          { name = newName; }

    private:
        VornEffectFactory effectFactory;
        juce::String name;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornDevice)
    };
}
