#include "playback/synth/soundfont/SoundBankWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <map>

namespace pvl
{
    namespace
    {
        const char* const generalMidiNames[128] = {
            "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
            "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel",
            "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer", "Drawbar Organ",
            "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
            "Tango Accordion", "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)",
            "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar",
            "Guitar Harmonics", "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
            "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello", "Contrabass",
            "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
            "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs", "Synth Voice",
            "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section",
            "Synth Brass 1", "Synth Brass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe",
            "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle",
            "Shakuhachi", "Whistle", "Ocarina", "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)",
            "Lead 4 (chiff)", "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
            "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)",
            "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)", "FX 1 (rain)", "FX 2 (soundtrack)",
            "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)",
            "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag pipe", "Fiddle", "Shanai",
            "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum",
            "Reverse Cymbal", "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring",
            "Helicopter", "Applause", "Gunshot"
        };

        struct Out
        {
            juce::OutputStream& s;

            void byte (int v)                      { s.writeByte ((char) v); }
            void boolean (bool v)                  { byte (v ? 1 : 0); }
            void int32 (int v)                     { s.writeInt (v); }
            void dbl (double v)                    { s.writeDouble (v); }
            void string (const juce::String& t)
            {
                const auto utf8 = t.toStdString();
                s.write (utf8.data(), utf8.size());
                byte (0);
            }
        };

        bool writeZoneCommon (Out& o, const SoundFontZone& zone)
        {
            o.byte (1);
            o.int32 (zone.keyLow);
            o.int32 (zone.keyHigh);
            o.int32 (zone.velocityLow);
            o.int32 (zone.velocityHigh);

            uint8_t block[1920] = {};
            for (int i = 0; i < sfGenCount; ++i)
            {
                uint8_t* g = block + 32 * i;
                g[0] = zone.gen[i].flags;
                std::memcpy (g + 8, &zone.gen[i].val, 8);
                std::memcpy (g + 16, &zone.gen[i].mod, 8);
                std::memcpy (g + 24, &zone.gen[i].nrpn, 8);
            }
            juce::MemoryOutputStream packed;
            {
                juce::GZIPCompressorOutputStream zlib (packed, 9);
                zlib.write (block, sizeof (block));
            }
            if (packed.getDataSize() < 1 || packed.getDataSize() > 1920)
                return false;
            o.int32 ((int) packed.getDataSize());
            o.s.write (packed.getData(), packed.getDataSize());

            o.int32 ((int) zone.mods.size());
            for (const auto& m : zone.mods)
            {
                o.byte (m.dest);
                o.byte (m.src1);
                o.byte (m.flags1);
                o.byte (m.src2);
                o.byte (m.flags2);
                o.dbl (m.amount);
            }
            return true;
        }

        bool writeInstrument (Out& o, const SoundFontPresetInst& inst, const std::map<const SoundFontSample*, int>& index)
        {
            auto writeZone = [&] (const SoundFontPresetInstZone& z)
            {
                if (! writeZoneCommon (o, z))
                    return false;
                auto found = index.find (z.sample);
                o.int32 (found != index.end() ? found->second : 0);
                return true;
            };
            o.byte (1);
            o.boolean (inst.globalZone != nullptr);
            if (inst.globalZone != nullptr)
            {
                o.string (inst.globalZone->name);
                if (! writeZone (*inst.globalZone))
                    return false;
            }
            o.int32 ((int) inst.zones.size());
            for (auto& z : inst.zones)
            {
                o.string (z->name);
                if (! writeZone (*z))
                    return false;
            }
            return true;
        }

        bool writePresetZone (Out& o, const SoundFontPresetZone& zone, const std::map<const SoundFontSample*, int>& index)
        {
            if (! writeZoneCommon (o, zone))
                return false;
            o.boolean (zone.instrument != nullptr);
            if (zone.instrument == nullptr)
                return true;
            o.string (zone.instrument->name);
            return writeInstrument (o, *zone.instrument, index);
        }

        bool writePreset (Out& o, const SoundFontPreset& preset, const juce::String& name, const std::map<const SoundFontSample*, int>& index)
        {
            o.byte (1);
            o.string (name);
            o.boolean (preset.globalZone != nullptr);
            if (preset.globalZone != nullptr)
            {
                o.string (preset.globalZone->name);
                if (! writePresetZone (o, *preset.globalZone, index))
                    return false;
            }
            o.int32 ((int) preset.zones.size());
            for (auto& z : preset.zones)
            {
                o.string (z->name);
                if (! writePresetZone (o, *z, index))
                    return false;
            }
            return true;
        }

        bool encodeFlac (const int16_t* points, int count, juce::MemoryBlock& dest)
        {
            juce::FlacAudioFormat flac;
            auto* memory = new juce::MemoryOutputStream (dest, false);
            std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (memory, 44100.0, 1, 16, {}, 0));
            if (writer == nullptr)
            {
                delete memory;
                return false;
            }
            std::vector<int> block ((size_t) count);
            for (int i = 0; i < count; ++i)
                block[(size_t) i] = (int) points[i] * 65536;   // left-justified 32-bit, as the writer expects
            const int* channels[] = { block.data(), nullptr };
            return writer->write (channels, count);
        }
    }

    juce::String SoundBankWriter::getGeneralMidiName (int program)
    {
        return juce::isPositiveAndBelow (program, 128) ? juce::String (generalMidiNames[program]) : juce::String();
    }

    bool SoundBankWriter::write (SoundFont& source, juce::OutputStream& stream, juce::String& error)
    {
        Out o { stream };
        const int bank0 = source.getBankIndex (0);
        const int kits = source.getBankIndex (128);
        if (bank0 < 0 || kits < 0 || source.getPresetIndex (128, 0) < 0)
        {
            error = "the font has no bank 0 or no kit 0 in bank 128";
            return false;
        }
        for (int p = 0; p < 128; ++p)
            if (source.getPresetIndex (0, p) < 0)
            {
                error = "bank 0 has no program " + juce::String (p);
                return false;
            }

        std::map<const SoundFontSample*, int> index;
        for (size_t i = 0; i < source.samples.size(); ++i)
            index[source.samples[i].get()] = (int) i + 1;

        stream.write ("SND_BANK", 8);
        o.int32 ((int) source.samples.size());
        for (auto& sample : source.samples)
        {
            juce::MemoryBlock flac;
            {
                std::lock_guard<std::mutex> guard (source.getLock());
                if (! sample->loadData())
                {
                    error = "cannot read sample " + sample->getName();
                    return false;
                }
                if (! encodeFlac (sample->getData(), sample->end, flac))
                {
                    error = "cannot encode sample " + sample->getName();
                    return false;
                }
                sample->unloadData();
            }
            o.int32 (0x4C504D53);
            o.int32 (2);
            o.string ({});
            o.int32 (sample->end);
            o.int32 (sample->loopStart);
            o.int32 (sample->loopEnd);
            o.int32 (sample->sampleRate);
            o.int32 (sample->originalPitch);
            o.int32 (sample->pitchCorrection);
            o.int32 (sample->sampleType);
            o.boolean (sample->noiseFloorValid);
            o.dbl (sample->noiseFloorValid ? sample->noiseFloorAmp : 0.0);
            o.int32 ((int) flac.getSize());
            stream.write (flac.getData(), flac.getSize());
        }

        o.int32 (2);
        o.int32 (0);
        o.byte (1);
        o.int32 (128);
        for (int p = 0; p < 128; ++p)
        {
            const auto& preset = *source.banks[(size_t) bank0]->presets[(size_t) source.getPresetIndex (0, p)];
            if (! writePreset (o, preset, getGeneralMidiName (p), index))
            {
                error = "cannot write program " + juce::String (p);
                return false;
            }
        }
        o.int32 (128);
        o.byte (1);
        o.int32 (1);
        const auto& kit = *source.banks[(size_t) kits]->presets[(size_t) source.getPresetIndex (128, 0)];
        if (! writePreset (o, kit, "Drum Kit", index))
        {
            error = "cannot write the drum kit";
            return false;
        }
        stream.flush();
        return true;
    }
}
