#include "playback/synth/soundfont/SoundFontPreset.h"

#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SfVoice.h"
#include "playback/synth/soundfont/SoundBankInput.h"
#include "playback/synth/soundfont/SoundFont.h"
#include "playback/synth/soundfont/SoundFontBank.h"
#include "playback/synth/soundfont/SoundFontSample.h"

namespace pvl
{
    namespace
    {
        /** Generators the standard allows only at instrument level: preset zones may not move them. */
        bool isInstrumentOnly (int gen) noexcept
        {
            switch (gen)
            {
                case 0: case 1: case 2: case 3: case 4: case 12: case 45: case 46: case 47:
                case 50: case 54: case 57: case 58: return true;
                default: return false;
            }
        }

        /** The global zone's modulators, each replaced by an identical one of the local zone. */
        struct ModList
        {
            const SfModulator* items[sfMaxVoiceMods];
            int count = 0;

            void add (const SfModulator& m) noexcept
            {
                int kept = 0;
                for (int i = 0; i < count; ++i)
                    if (! sfModIdentical (*items[i], m))
                        items[kept++] = items[i];
                count = kept;
                if (count < sfMaxVoiceMods)
                    items[count++] = &m;
            }

            void build (const SoundFontZone* global, const SoundFontZone& local) noexcept
            {
                count = 0;
                if (global != nullptr)
                    for (const auto& m : global->mods)
                        if (count < sfMaxVoiceMods)
                            items[count++] = &m;
                for (const auto& m : local.mods)
                    add (m);
            }
        };
    }

    SoundFontPreset::SoundFontPreset (SoundFont& owner, SoundFontBank& ownerBank, int program)
        : font (owner), bank (ownerBank), programNumber (program)
    {
    }

    SoundFontPreset::~SoundFontPreset() = default;

    int SoundFontPreset::getBankNumber() const noexcept     { return bank.bankNumber; }
    ISoundFont& SoundFontPreset::getSoundFont() const noexcept  { return font; }

    void SoundFontPreset::listUsedSamples()
    {
        if (usedSamplesBuilt)
            return;
        auto addZone = [this] (const SoundFontPresetZone* zone)
        {
            if (zone == nullptr || zone->instrument == nullptr)
                return;
            if (auto& g = zone->instrument->globalZone; g != nullptr && g->sample != nullptr)
                usedSamples.push_back (g->sample);
            for (auto& z : zone->instrument->zones)
                if (z->sample != nullptr)
                    usedSamples.push_back (z->sample);
        };
        addZone (globalZone.get());
        for (auto& z : zones)
            addZone (z.get());
        usedSamplesBuilt = true;
    }

    void SoundFontPreset::acquire()
    {
        // Synthesizers on different threads may share the preset: the counts stay balanced
        // because exactly the 0 -> 1 step loads and exactly the 1 -> 0 step unloads.
        if (useCount.fetch_add (1) == 0)
            loadSamples();
    }

    void SoundFontPreset::release()
    {
        if (useCount.fetch_sub (1) == 1)
            unloadSamples();
    }

    void SoundFontPreset::loadSamples()
    {
        // Built before the preset is first handed out (see SoundFont::findPreset), so the
        // rendering thread only reads the list.
        listUsedSamples();
        for (auto* s : usedSamples)
            s->acquire();
        font.loadAcquiredSamples();
    }

    void SoundFontPreset::unloadSamples()
    {
        bool anyUnused = false;
        for (auto* s : usedSamples)
            anyUnused = s->release() || anyUnused;
        if (anyUnused)
            font.freeUnusedSamples();
    }

    bool SoundFontPreset::readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples)
    {
        SoundBankInput r (in);
        uint8_t version = 0;
        bool hasGlobal = false;
        if (! r.readByte (version) || version != 1 || ! r.readString (name) || ! r.readBool (hasGlobal))
            return false;
        if (! r.readZones (samples, hasGlobal, maxZones, globalZone, zones))
            return false;
        listUsedSamples();
        return true;
    }

    int SoundFontPreset::noteOn (SfSynth& synth, int channel, int key, int velocity) noexcept
    {
        ModList list;
        for (auto& presetZone : zones)
        {
            if (! presetZone->inRange (key, velocity) || presetZone->instrument == nullptr)
                continue;
            const auto& inst = *presetZone->instrument;
            const SoundFontPresetInstZone* instGlobal = inst.globalZone.get();

            for (auto& instZone : inst.zones)
            {
                auto* sample = instZone->sample;
                if (sample == nullptr || sample->isRom() || ! sample->usable || ! instZone->inRange (key, velocity))
                    continue;

                SfVoice* voice = synth.allocVoice (sample, channel, key, velocity);
                if (voice == nullptr)
                    return -1;

                for (int g = 0; g < sfGenCount; ++g)
                {
                    if (instZone->gen[g].flags != 0)
                        voice->genSet (g, (float) instZone->gen[g].val);
                    else if (instGlobal != nullptr && instGlobal->gen[g].flags != 0)
                        voice->genSet (g, (float) instGlobal->gen[g].val);
                }

                list.build (instGlobal, *instZone);
                for (int i = 0; i < list.count; ++i)
                    voice->addMod (*list.items[i], SfVoice::modOverwrite);

                const SoundFontPresetZone* presetGlobal = globalZone.get();
                for (int g = 0; g < sfGenCount; ++g)
                {
                    if (isInstrumentOnly (g))
                        continue;
                    if (presetZone->gen[g].flags != 0)
                        voice->genIncr (g, (float) presetZone->gen[g].val);
                    else if (presetGlobal != nullptr && presetGlobal->gen[g].flags != 0)
                        voice->genIncr (g, (float) presetGlobal->gen[g].val);
                }

                list.build (presetGlobal, *presetZone);
                for (int i = 0; i < list.count; ++i)
                    if (list.items[i]->amount != 0.0)
                        voice->addMod (*list.items[i], SfVoice::modAdd);

                synth.startVoice (voice);
            }
        }
        return 0;
    }
}
