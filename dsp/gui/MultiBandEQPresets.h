#pragma once

#include "dsp/MultiBandEQ.h"
#include "ui/PresetsDialog.h"

#include <memory>
#include <vector>

namespace cmn
{
    /** The presets panel of the multiband equaliser: saves the current settings of an equaliser
        under a name, applies a saved preset to it and deletes presets.

        The presets are the user's own and shared by every equaliser of the program. They live in
        the main settings under "eq_presets": an "eq_presets" element with one "preset" element
        (attribute "name") per preset, in order, each holding the "eq_fx" element the equaliser
        wrote. Names compare exactly, case included. A preset whose saved form is missing or
        damaged is refused with a message and leaves the equaliser as it was.

        Message thread only.
    */
    class MultiBandEQPresets : public PresetsDialog
    {
    public:
        /** One stored preset: its name and a copy of its "preset" element. */
        struct EQPreset
        {
            juce::String name;
            std::unique_ptr<juce::XmlElement> element;
        };

        static constexpr const char* settingsKey = "eq_presets";

        /** The largest number of presets and of bands of one preset that are read. */
        static constexpr int maxPresets = 10000;
        static constexpr int maxStoredBands = 64;

        explicit MultiBandEQPresets (std::shared_ptr<MultiBandEQ> equaliser);
        ~MultiBandEQPresets() override;

        /** Reads the presets from the settings and fills the list of names. */
        void loadPresetList();

        /** Writes all presets to the settings and saves the settings file when it needs writing. */
        void storePresetList();

        bool savePreset (const juce::String& name) override;
        bool loadPreset (const juce::String& name) override;
        bool deletePreset (const juce::String& name) override;

        const std::vector<std::shared_ptr<EQPreset>>& getPresets() const noexcept  { return presets; }

        /** Why a preset's "preset" element cannot be applied; empty when it can. */
        static juce::String checkPresetElement (const juce::XmlElement& preset);

    protected:
        void fillPresetNames() override                 { loadPresetList(); }
        void presetsChanged() override                  { storePresetList(); }

    private:
        std::shared_ptr<MultiBandEQ> equaliser;
        std::vector<std::shared_ptr<EQPreset>> presets;

        std::shared_ptr<EQPreset> find (const juce::String& name) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandEQPresets)
    };
}
