#pragma once

#include "score/model/VornPresetInfo.h"
#include <memory>

namespace vorn
{
    class VornEffectFactory;

    /** An editable Vorn preset.

        The stand-in that the modelling subsystem replaces: it keeps the stored record it was
        built from (name, description and raw model data) and gives it back unchanged.
    */
    class VornPresetData
    {
    public:
        /** A preset built with the device's effect factory from a stored record. */
        VornPresetData (VornEffectFactory& factory, const VornPresetInfo& record);
        virtual ~VornPresetData();

        /** A new shared copy. */
        std::shared_ptr<VornPresetData> clone() const;

        const juce::String& getName() const noexcept            { return record.name; }
        void setName (const juce::String& newName)              { record.name = newName; }
        const juce::String& getDescription() const noexcept     { return record.description; }

        /** The stored record of the preset as it stands. */
        const VornPresetInfo& getRecord() const noexcept        { return record; }

    private:
        VornEffectFactory& factory;
        VornPresetInfo record;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornPresetData)
    };
}
