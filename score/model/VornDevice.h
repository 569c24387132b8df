#pragma once

#include "score/model/VornEffectFactory.h"
#include <juce_core/juce_core.h>
#include <memory>

namespace vorn
{
    class VornPresetInfo;
    class VornPresetData;

    /** One Vorn processing rig, as far as presets need it: the effect factory and the
        building of editable presets from stored records.

        The stand-in that the modelling device subsystem replaces.
    */
    class VornDevice
    {
    public:
        VornDevice();
        virtual ~VornDevice();

        /** An editable preset built from a stored record. */
        std::shared_ptr<VornPresetData> createPresetData (const VornPresetInfo& record);

        VornEffectFactory& getEffectFactory() noexcept      { return effectFactory; }

    private:
        VornEffectFactory effectFactory;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornDevice)
    };
}
