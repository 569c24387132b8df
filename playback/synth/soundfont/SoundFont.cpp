#include "playback/synth/soundfont/SoundFont.h"

#include "app/BinaryResources.h"
#include "playback/synth/soundfont/Sf2Reader.h"
#include "playback/synth/soundfont/SfEngineLog.h"
#include "playback/synth/soundfont/SoundBankInput.h"
#include "playback/synth/soundfont/SoundFontManager.h"

#include <cmath>
#include <cstring>

namespace pvl
{
    namespace
    {
        constexpr int sampleTag = 0x4C504D53;   // "SMPL"

        /** The embedded resource a bare decimal name (no extension, canonical, not 0) stands for, else 0. */
        int resourceNumberOf (const juce::String& path)
        {
            const auto name = juce::File::createFileWithoutCheckingPath (path).getFileName();
            if (name.isEmpty() || name.containsChar ('.') || ! name.containsOnly ("0123456789"))
                return 0;
            const int n = name.getIntValue();
            return (n != 0 && juce::String (n) == name) ? n : 0;
        }

        uint8_t sourceFlags (uint16_t source, bool& validType) noexcept
        {
            uint8_t flags = 0;
            if ((source & 0x80) != 0)  flags |= SfModFlag::controller;
            if ((source & 0x100) != 0) flags |= SfModFlag::negative;
            if ((source & 0x200) != 0) flags |= SfModFlag::bipolar;
            switch (source >> 10)
            {
                case 0: break;
                case 1: flags |= SfModFlag::concave; break;
                case 2: flags |= SfModFlag::convex; break;
                case 3: flags |= SfModFlag::switchCurve; break;
                default: validType = false; break;
            }
            return flags;
        }

        void importZone (const Sf2File::Zone& source, SoundFontZone& zone)
        {
            for (const auto& g : source.generators)
            {
                if (g.id == SfGenId::keyRange)
                {
                    zone.keyLow = g.getLow();
                    zone.keyHigh = g.getHigh();
                }
                else if (g.id == SfGenId::velRange)
                {
                    zone.velocityLow = g.getLow();
                    zone.velocityHigh = g.getHigh();
                }
                else if (g.id < sfGenCount)
                {
                    zone.gen[g.id].val = g.getSigned();
                    zone.gen[g.id].flags = 1;
                }
            }
            zone.mods.reserve (source.modulators.size());
            for (const auto& m : source.modulators)
            {
                if ((m.destination & 0xff) > 59)
                    continue;
                bool valid = true;
                SfModulator mod;
                mod.src1 = (uint8_t) (m.source & 0x7f);
                mod.flags1 = sourceFlags (m.source, valid);
                mod.dest = (uint8_t) (m.destination & 0xff);
                mod.src2 = (uint8_t) (m.amountSource & 0x7f);
                mod.flags2 = sourceFlags (m.amountSource, valid);
                mod.amount = (valid && m.transform == 0) ? m.amount : 0.0;
                zone.mods.push_back (mod);
            }
        }
    }

    SoundFont::SoundFont (SoundFontManager* owner, uint8_t settingsFlag) : loader (owner), flag (settingsFlag)
    {
    }

    SoundFont::~SoundFont()
    {
        banks.clear();
        samples.clear();
    }

    void SoundFont::release()
    {
        SoundFontManager::releaseFont (*this);
    }

    juce::String SoundFont::getBuiltInBankPath()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getSiblingFile ("resources").getChildFile (juce::String (builtInBankResource)).getFullPathName();
    }

    ISoundFontPreset* SoundFont::findPreset (int bank, int program)
    {
        for (auto& b : banks)
        {
            if (b->bankNumber != bank)
                continue;
            for (auto& p : b->presets)
                if (p->getProgramNumber() == program)
                {
                    p->acquire();
                    return p.get();
                }
            return nullptr;
        }
        return nullptr;
    }

    int SoundFont::getBankIndex (int bank) const noexcept
    {
        for (size_t i = 0; i < banks.size(); ++i)
            if (banks[i]->bankNumber == bank)
                return (int) i;
        return -1;
    }

    int SoundFont::getPresetIndex (int bank, int program) const noexcept
    {
        const int b = getBankIndex (bank);
        if (b < 0)
            return -1;
        const auto& presets = banks[(size_t) b]->presets;
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i]->getProgramNumber() == program)
                return (int) i;
        return -1;
    }

    juce::String SoundFont::getPresetName (int bankIndex, int presetIndex) const
    {
        return banks[(size_t) bankIndex]->presets[(size_t) presetIndex]->getName();
    }

    int SoundFont::getPresetProgram (int bankIndex, int presetIndex) const
    {
        return banks[(size_t) bankIndex]->presets[(size_t) presetIndex]->getProgramNumber();
    }

    int SoundFont::unload()
    {
        for (auto& s : samples)
            if (s->voiceCount.load() != 0)
                return -1;
        banks.clear();
        samples.clear();
        dataStream.reset();
        path.clear();
        kind = kindNone;
        return 0;
    }

    //==============================================================================
    std::unique_ptr<juce::InputStream> SoundFont::openBankStream (const juce::String& bankPath)
    {
        if (const int n = resourceNumberOf (bankPath); n != 0)
        {
            const void* stored = cmn::BinaryResources::getStoredData (n);
            const int storedSize = cmn::BinaryResources::getStoredSize (n);
            if (stored != nullptr && storedSize > 0 && storedSize == cmn::BinaryResources::getOriginalSize (n))
                return std::make_unique<juce::MemoryInputStream> (stored, (size_t) storedSize, false);
        }
        // The executable carries no platform resource standing in for the bank here: the
        // built-in bank is always served from the embedded table above.
        auto file = std::make_unique<juce::FileInputStream> (juce::File::createFileWithoutCheckingPath (bankPath));
        if (! file->openedOk())
            return nullptr;
        return file;
    }

    bool SoundFont::loadSoundBank (const juce::String& bankPath)
    {
        path = bankPath;
        dataStream = openBankStream (bankPath);
        if (dataStream == nullptr)
        {
            unload();
            return false;
        }

        auto fail = [this]
        {
            unload();
            return false;
        };

        auto& in = *dataStream;
        SoundBankInput r (in);
        char magic[8];
        if (in.read (magic, 8) != 8 || std::memcmp (magic, "SND_BANK", 8) != 0)
            return fail();

        int32_t sampleCount = 0;
        if (! r.readInt (sampleCount) || sampleCount < 1 || sampleCount > maxSamples || (int64_t) sampleCount * 50 > r.bytesLeft())
            return fail();

        std::vector<SoundFontSample*> indexable;
        samples.reserve ((size_t) sampleCount);
        for (int i = 0; i < sampleCount; ++i)
        {
            int32_t tag = 0, kindTag = 0, dataBytes = 0;
            juce::String sampleName;
            auto sample = std::make_shared<SoundFontSample> (*this);
            bool floorValid = false;
            double floorAmp = 0.0;
            if (! r.readInt (tag) || tag != sampleTag || ! r.readInt (kindTag) || ! r.readString (sampleName)
                || ! r.readInt (sample->end) || ! r.readInt (sample->loopStart) || ! r.readInt (sample->loopEnd)
                || ! r.readInt (sample->sampleRate) || ! r.readInt (sample->originalPitch) || ! r.readInt (sample->pitchCorrection)
                || ! r.readInt (sample->sampleType) || ! r.readBool (floorValid) || ! r.readDouble (floorAmp)
                || ! r.readInt (dataBytes))
                return fail();

            if (sample->end < 1 || sample->end > SoundFontSample::maxPoints
                || sample->loopStart < 0 || sample->loopEnd < 0 || sample->loopStart > sample->end + 1 || sample->loopEnd > sample->end + 1
                || ! std::isfinite (floorAmp) || dataBytes < 0 || dataBytes > r.bytesLeft())
                return fail();

            sample->setName (sampleName);
            sample->noiseFloorValid = floorValid;
            sample->noiseFloorAmp = floorAmp;
            sample->dataSize = dataBytes;
            sample->dataOffset = in.getPosition();
            sample->usable = sample->loopStart <= sample->loopEnd;
            if (! in.setPosition (sample->dataOffset + dataBytes))
                return fail();
            indexable.push_back (sample.get());
            samples.push_back (std::move (sample));
        }

        int32_t bankCount = 0;
        if (! r.readInt (bankCount) || bankCount < 1 || bankCount > maxBanks || bankCount > r.bytesLeft())
            return fail();
        for (int i = 0; i < bankCount; ++i)
        {
            int32_t number = 0;
            if (! r.readInt (number))
                return fail();
            auto bank = std::make_shared<SoundFontBank> (*this, number);
            if (! bank->readPresets (in, indexable))
                return fail();
            banks.push_back (std::move (bank));
        }
        kind = kindBank;
        return true;
    }

    //==============================================================================
    bool SoundFont::loadSf2 (const juce::String& sf2Path)
    {
        auto parsed = Sf2Reader::readSoundFont2 (juce::File::createFileWithoutCheckingPath (sf2Path));
        if (parsed == nullptr)
        {
            path.clear();
            return false;
        }
        return importSf2 (*parsed, sf2Path);
    }

    bool SoundFont::importSf2 (Sf2File& parsed, const juce::String& sf2Path)
    {
        path = sf2Path;
        auto stream = std::make_unique<juce::FileInputStream> (juce::File::createFileWithoutCheckingPath (sf2Path));
        if (! stream->openedOk())
        {
            path.clear();
            return false;
        }
        dataStream = std::move (stream);
        samples.clear();
        banks.clear();
        sampleDataPosition = parsed.sampleDataPosition;
        sampleDataSize = parsed.sampleDataSize;

        bool ok = true;
        std::vector<SoundFontSample*> bySampleIndex;
        for (const auto& record : parsed.samples)
        {
            if (record.end == 0)
            {
                sfEngineLog (2, "Ignoring sample %s: invalid data", record.name.c_str());
                ok = false;
                break;
            }
            auto sample = std::make_shared<SoundFontSample> (*this, juce::String (record.name));
            sample->dataOffset = (int64_t) sampleDataPosition + 2 * (int64_t) record.start;
            sample->start = 0;
            sample->end = (int) std::min<uint32_t> (record.end, (uint32_t) SoundFontSample::maxPoints + 1);
            sample->dataSize = 2 * sample->end;
            sample->loopStart = (int) std::min<uint32_t> (record.loopStart, (uint32_t) SoundFontSample::maxPoints + 2);
            sample->loopEnd = (int) std::min<uint32_t> (record.loopEnd, (uint32_t) SoundFontSample::maxPoints + 2);
            sample->sampleRate = (int) std::min<uint32_t> (record.sampleRate, 0x7fffffff);
            sample->originalPitch = record.originalPitch;
            sample->pitchCorrection = record.pitchCorrection;
            sample->sampleType = record.sampleType;
            sample->usable = true;
            if (record.loopStart > record.loopEnd)
            {
                sfEngineLog (2, "Ignoring sample %s: invalid data", record.name.c_str());
                sample->usable = false;
            }
            if (sample->isRom())
            {
                sfEngineLog (2, "Ignoring sample %s: can't use ROM samples", record.name.c_str());
                sample->usable = false;
            }
            if (sample->end - sample->start < 8)
            {
                sfEngineLog (2, "Ignoring sample %s: too few sample data points", record.name.c_str());
                sample->usable = false;
            }
            if (sample->end > SoundFontSample::maxPoints)
                sample->usable = false;
            bySampleIndex.push_back (sample.get());
            samples.push_back (std::move (sample));
        }

        if (ok)
        {
            for (const auto& record : parsed.presets)
            {
                std::shared_ptr<SoundFontBank> bank;
                for (auto& b : banks)
                    if (b->bankNumber == record.bank)
                    {
                        bank = b;
                        break;
                    }
                if (bank == nullptr)
                {
                    bank = std::make_shared<SoundFontBank> (*this, record.bank);
                    banks.push_back (bank);
                }
                auto preset = std::make_shared<SoundFontPreset> (*this, *bank, record.preset);
                preset->name = record.name.empty() ? "Program " + juce::String (record.preset) : juce::String (record.name);

                for (size_t j = 0; j < record.zones.size(); ++j)
                {
                    const auto& source = record.zones[j];
                    auto zone = std::make_unique<SoundFontPresetZone> (preset->name + "/" + juce::String ((int) j));
                    importZone (source, *zone);
                    if (source.reference >= 0)
                    {
                        const auto& instRecord = parsed.instruments[(size_t) source.reference];
                        auto inst = std::make_unique<SoundFontPresetInst> (instRecord.name.empty() ? juce::String ("<untitled>")
                                                                                                : juce::String (instRecord.name));
                        for (size_t k = 0; k < instRecord.zones.size(); ++k)
                        {
                            const auto& instSource = instRecord.zones[k];
                            auto instZone = std::make_unique<SoundFontPresetInstZone> (inst->name + "/" + juce::String ((int) k));
                            importZone (instSource, *instZone);
                            if (instSource.reference >= 0)
                                instZone->sample = bySampleIndex[(size_t) instSource.reference];
                            if (instSource.reference < 0 && inst->globalZone == nullptr)
                                inst->globalZone = std::move (instZone);
                            else
                                inst->zones.push_back (std::move (instZone));
                        }
                        zone->instrument = std::move (inst);
                    }
                    if (j == 0 && zone->instrument == nullptr)
                        preset->globalZone = std::move (zone);
                    else
                        preset->zones.push_back (std::move (zone));
                }
                preset->listUsedSamples();
                bank->presets.push_back (std::move (preset));
            }
        }

        if (! ok)
        {
            path.clear();
            dataStream.reset();
            banks.clear();
            samples.clear();
            return false;
        }
        kind = kindSf2;
        return true;
    }

    //==============================================================================
    bool SoundFont::readSampleData (SoundFontSample& sample, int16_t* dest)
    {
        if (dataStream == nullptr || sample.end < 1)
            return false;
        const int64_t total = dataStream->getTotalLength();
        if (kind == kindSf2)
        {
            const int64_t bytes = 2 * (int64_t) sample.end;
            if (sample.dataOffset < 0 || sample.dataOffset + bytes > total || ! dataStream->setPosition (sample.dataOffset))
                return false;
            if (dataStream->read (dest, (int) bytes) != (int) bytes)
                return false;
            for (int i = 0; i < sample.end; ++i)
            {
                const auto* b = reinterpret_cast<const uint8_t*> (dest + i);
                dest[i] = (int16_t) (b[0] | (b[1] << 8));
            }
            return true;
        }
        if (kind == kindBank)
        {
            if (sample.dataOffset < 0 || sample.dataOffset + sample.dataSize > total || ! dataStream->setPosition (sample.dataOffset))
                return false;
            return SoundFontSample::decodeData (*dataStream, dest, sample.dataSize, sample.end);
        }
        return false;
    }

    void SoundFont::loadAcquiredSamples()
    {
        if (SoundFontManager::isRenderThread())
        {
            requestService();
            return;
        }
        std::lock_guard<std::mutex> guard (lock);
        loadAndFreeLocked();
    }

    void SoundFont::freeUnusedSamples()
    {
        if (SoundFontManager::isRenderThread())
        {
            requestService();
            return;
        }
        std::lock_guard<std::mutex> guard (lock);
        loadAndFreeLocked();
    }

    void SoundFont::loadAndFreeLocked()
    {
        bool pending = false;
        for (auto& s : samples)
        {
            if (s->useCount.load() > 0)
            {
                if (! s->isLoaded() && s->usable)
                    s->loadData();
            }
            else if (s->isLoaded() && ! s->unloadData())
            {
                pending = true;   // a voice still plays it: freed once it lets go
            }
        }
        if (pending)
            serviceRequested.store (true);
    }

    void SoundFont::requestService() noexcept
    {
        serviceRequested.store (true);
    }

    void SoundFont::serviceIfRequested()
    {
        if (! serviceRequested.exchange (false))
            return;
        std::lock_guard<std::mutex> guard (lock);
        loadAndFreeLocked();
    }
}
