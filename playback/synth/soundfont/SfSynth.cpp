#include "playback/synth/soundfont/SfSynth.h"

#include "playback/synth/soundfont/ISoundFontManager.h"
#include "playback/synth/soundfont/SfRenderEventQueue.h"
#include "playback/synth/soundfont/SoundFontManager.h"
#include "playback/synth/soundfont/SoundFontSample.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace pvl
{
    namespace
    {
        constexpr int tuningTableSize = 128 * 128;
        constexpr int drumBank = 128;
        constexpr int noProgram = 128;

        SfModulator defaultMods[10];

        void initDefaultModulators()
        {
            struct Row { uint8_t dest, src1, flags1, src2, flags2; double amount; };
            constexpr Row rows[10] = {
                { 48, 2, 5, 0, 0, 960 },
                { 8, 2, 1, 2, 12, -2400 },
                { 6, 13, 0, 0, 0, 50 },
                { 6, 1, 16, 0, 0, 50 },
                { 48, 7, 21, 0, 0, 960 },
                { 17, 10, 18, 0, 0, 500 },
                { 48, 11, 21, 0, 0, 960 },
                { 16, 91, 16, 0, 0, 200 },
                { 15, 93, 16, 0, 0, 200 },
                { 59, 14, 2, 16, 0, 12700 },
            };
            for (int i = 0; i < 10; ++i)
            {
                auto& m = defaultMods[i];
                m.dest = rows[i].dest;
                m.src1 = rows[i].src1;
                m.flags1 = rows[i].flags1;
                m.src2 = rows[i].src2;
                m.flags2 = rows[i].flags2;
                m.amount = rows[i].amount;
            }
        }

        void initOnce()
        {
            static std::once_flag once;
            std::call_once (once, []
            {
                sfInitTables();
                SfRenderVoice::initTables();
                initDefaultModulators();
            });
        }

        /** Brackets a public call. */
        struct Api
        {
            explicit Api (SfSynth& s) noexcept : synth (s) { synth.enterApi(); }
            ~Api()                                         { synth.exitApi(); }
            SfSynth& synth;
        };
    }

    //==============================================================================
    SfSynth* SfSynth::create (const SfSynthSettings& s) noexcept
    {
        initOnce();
        auto* synth = new (std::nothrow) SfSynth();
        if (synth == nullptr)
            return nullptr;

        try
        {
            synth->settings = s;
            synth->polyphony = std::max (1, s.polyphony);
            synth->channelCount = std::max (16, ((std::max (1, s.channelCount) + 15) / 16) * 16);
            synth->stereoOutputs = std::clamp (s.stereoOutputs, 1, 128);
            synth->outputGroups = std::clamp (s.outputGroups, 1, 128);
            synth->effectSends = std::max (2, s.effectSends);
            synth->gain = std::clamp (s.gain, 0.0f, 10.0f);
            synth->sampleRate = s.sampleRate;
            synth->bankSelectStyle = s.bankSelectStyle;
            synth->tunings.assign ((size_t) tuningTableSize, nullptr);
            for (auto& t : synth->tuningPool)
            {
                t.pooled = true;
                t.refCount = 0;
            }

            synth->queue = SfRenderEventQueue::create (s.queued != 0, synth->polyphony * 64, synth->polyphony,
                                                       std::max (synth->stereoOutputs, synth->outputGroups), synth->effectSends,
                                                       (float) std::clamp (s.sampleRate, 8000.0f, 96000.0f));
            if (synth->queue == nullptr)
                throw std::bad_alloc();

            synth->addLoader (SoundFontManager::acquireInstance (s.loaderFlag));

            synth->channels.reserve ((size_t) synth->channelCount);
            for (int k = 0; k < synth->channelCount; ++k)
            {
                auto* c = SfChannel::create (synth, k);
                if (c == nullptr)
                    throw std::bad_alloc();
                synth->channels.push_back (c);
            }
            synth->voices.reserve ((size_t) synth->polyphony);
            for (int k = 0; k < synth->polyphony; ++k)
            {
                auto* v = SfVoice::create (synth, (float) synth->sampleRate);
                if (v == nullptr)
                    throw std::bad_alloc();
                synth->voices.push_back (v);
            }
        }
        catch (const std::bad_alloc&)
        {
            destroy (synth);
            return nullptr;
        }

        synth->setSampleRate (s.sampleRate);
        synth->priorityWeights[0] = s.stealWeightPercussion;
        synth->priorityWeights[1] = s.stealWeightReleased;
        synth->priorityWeights[2] = s.stealWeightSustained;
        synth->priorityWeights[3] = s.stealWeightVolume;
        synth->priorityWeights[4] = s.stealWeightAge;
        synth->reverbActive = s.reverbActive != 0;
        synth->chorusActive = s.chorusActive != 0;

        auto* q = synth->queue;
        q->post (SfRenderOp::setPolyphony, q->mixer, synth->polyphony, 0.0f);
        q->post (SfRenderOp::setReverbEnabled, q->mixer, synth->reverbActive ? 1 : 0, 0.0f);
        q->post (SfRenderOp::setChorusEnabled, q->mixer, synth->chorusActive ? 1 : 0, 0.0f);
        synth->bufPos = 64;
        synth->bufEnd = 0;
        q->postReals (SfRenderOp::setReverbParams, q->mixer, 15, synth->reverbParams[0], synth->reverbParams[1],
                      synth->reverbParams[2], synth->reverbParams[3], 0.0f);
        if (s.renderThreads > 1)
            q->postReals (SfRenderOp::setRenderThreads, q->mixer, s.renderThreads - 1, 60.0f, 0, 0, 0, 0);
        q->commit();
        q->dispatchAll();
        return synth;
    }

    void SfSynth::destroy (SfSynth* synth) noexcept
    {
        if (synth == nullptr)
            return;

        for (auto* v : synth->voices)
        {
            v->canAccessRender = v->canAccessSpare = 1;
            if (v->spareRender->sample != nullptr)
                v->spareFinished();
            if (v->isPlaying() || v->sample != nullptr)
                v->switchOff();
        }
        for (auto* c : synth->channels)
            c->setPreset (nullptr);

        SfRenderEventQueue::destroy (synth->queue);
        synth->queue = nullptr;

        for (auto& ref : synth->fonts)
            if (ref.font != nullptr && ref.refCount > 0)
                ref.font->release();
        synth->fonts.clear();
        for (auto* loader : synth->loaders)
            loader->release();
        synth->loaders.clear();

        for (auto* c : synth->channels)
            SfChannel::destroy (c);
        for (auto* v : synth->voices)
            SfVoice::destroy (v);
        for (auto* t : synth->tunings)
            if (t != nullptr && ! t->pooled)
                delete t;
        delete synth;
    }

    //==============================================================================
    void SfSynth::drainFinished() noexcept
    {
        while (auto* record = queue->popFinished())
        {
            for (auto* v : voices)
            {
                if (v->render == record)
                {
                    v->canAccessRender = 1;
                    v->switchOff();
                    break;
                }
                if (v->spareRender == record)
                {
                    v->spareFinished();
                    break;
                }
            }
        }
    }

    void SfSynth::enterApi() noexcept
    {
        if (apiDepth == 0)
            drainFinished();
        ++apiDepth;
    }

    void SfSynth::exitApi() noexcept
    {
        if (--apiDepth == 0)
            queue->commit();
    }

    void SfSynth::addLoader (ISoundFontManager* loader)
    {
        if (loader != nullptr && fonts.empty())
            loaders.insert (loaders.begin(), loader);
    }

    int SfSynth::loadSoundFont (const juce::String& path)
    {
        Api api (*this);
        for (auto* loader : loaders)
        {
            if (auto* font = loader->loadSoundFont (path))
            {
                font->setFontId (++fontIdCounter);
                fonts.insert (fonts.begin(), FontRef { font, 1 });
                return fontIdCounter;
            }
        }
        return -1;
    }

    ISoundFontPreset* SfSynth::findPreset (int bank, int program) noexcept
    {
        for (auto& ref : fonts)
        {
            if (ref.refCount <= 0)
                continue;
            if (auto* preset = ref.font->findPreset (bank, program))
            {
                ++ref.refCount;
                return preset;
            }
        }
        return nullptr;
    }

    void SfSynth::releaseFont (ISoundFont* font) noexcept
    {
        for (auto& ref : fonts)
            if (ref.font == font && ref.refCount > 0)
            {
                // The load's own count stays until destroy, so this never reaches 0 while playing.
                if (--ref.refCount == 0)
                    font->release();
                return;
            }
    }

    ISoundFont* SfSynth::fontOfPreset (ISoundFontPreset* preset) noexcept
    {
        return preset != nullptr ? &preset->getSoundFont() : nullptr;
    }

    int SfSynth::getChannelInfo (int channel, SfChannelInfo& info)
    {
        info.assigned = false;
        info.name = {};
        if (channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        const auto& c = *channels[(size_t) channel];
        if (c.preset != nullptr)
        {
            info.assigned = true;
            info.name = c.preset->getName();
            info.fontId = c.preset->getSoundFont().getFontId();
            info.bank = c.preset->getBankNumber();
            info.program = c.preset->getProgramNumber();
        }
        else
        {
            c.getFontBankProgram (&info.fontId, &info.bank, &info.program);
        }
        return 0;
    }

    void SfSynth::setGain (float g) noexcept
    {
        Api api (*this);
        gain = std::clamp (g, 0.0f, 10.0f);
        for (auto* v : voices)
            if (v->isPlaying())
                v->setGain (gain);
    }

    void SfSynth::setSampleRate (float rate) noexcept
    {
        Api api (*this);
        sampleRate = std::clamp (rate, 8000.0f, 96000.0f);
        shortestNoteTicks = (int) (settings.shortestNoteMs * sampleRate / 1000.0);
        for (auto* v : voices)
            v->setOutputRate ((float) sampleRate);
        queue->post (SfRenderOp::setMixerSampleRate, queue->mixer, 0, (float) sampleRate);
    }

    //==============================================================================
    SfVoice* SfSynth::stealVoice() noexcept
    {
        SfVoice* best = nullptr;
        float bestScore = 999998.0f;
        for (auto* v : voices)
        {
            if (v->isFree())
                return v;
            const float score = v->stealScore (priorityWeights, ticks);
            if (score < bestScore)
            {
                bestScore = score;
                best = v;
            }
        }
        if (best != nullptr)
            best->switchOff();
        return best;
    }

    SfVoice* SfSynth::allocVoice (SoundFontSample* sample, int channel, int key, int velocity) noexcept
    {
        if (sample == nullptr || channel < 0)
            return nullptr;
        Api api (*this);
        if (channel >= channelCount)
            return nullptr;

        SfVoice* voice = nullptr;
        for (auto* v : voices)
            if (v->isFree())
            {
                voice = v;
                break;
            }
        if (voice == nullptr)
            voice = stealVoice();
        if (voice == nullptr)
            return nullptr;

        if (voice->init (sample, channels[(size_t) channel], key, velocity, storeId, ticks, gain) != 0)
            return nullptr;
        for (const auto& m : defaultMods)
            if (sfModHasValidSource (m) && voice->modCount < sfMaxVoiceMods)
                voice->addMod (m, SfVoice::modDefault);
        return voice;
    }

    void SfSynth::startVoice (SfVoice* voice) noexcept
    {
        if (voice == nullptr)
            return;
        Api api (*this);
        killExclusiveClass (voice);
        voice->start();
        if (queue->queued != 0)
            voice->canAccessRender = 0;
        queue->postPointer (SfRenderOp::addVoice, queue->mixer, voice->render);
    }

    void SfSynth::killExclusiveClass (SfVoice* voice) noexcept
    {
        const int exclusive = (int) voice->genSum (SfGenId::exclusiveClass);
        if (exclusive == 0)
            return;
        for (auto* v : voices)
        {
            if (v == voice || ! v->isPlaying() || v->channelNumber != voice->channelNumber || v->id == voice->id)
                continue;
            if ((int) v->genSum (SfGenId::exclusiveClass) == exclusive)
                v->killExclusive();
        }
    }

    //==============================================================================
    int SfSynth::writeFloat (int n, float* left, float* right) noexcept
    {
        SoundFontManager::RenderThreadScope renderThread;
        const bool immediate = queue->queued == 0;
        if (immediate)
            enterApi();
        queue->post (SfRenderOp::setMixEffectsIntoDry, queue->mixer, 1, 0.0f);

        for (int i = 0; i < n; ++i)
        {
            if (bufPos >= bufEnd)
            {
                const int remaining = n - i;
                bufEnd = sfBlockSize * renderBlocks ((remaining + sfBlockSize - 1) / sfBlockSize);
                bufPos = 0;
                if (bufEnd <= 0)
                {
                    bufPos = 64;
                    break;
                }
            }
            if (left != nullptr)
                left[i] = queue->mixer->left[0][(size_t) bufPos];
            if (right != nullptr)
                right[i] = queue->mixer->right[0][(size_t) bufPos];
            ++bufPos;
        }

        if (immediate)
            exitApi();
        return 0;
    }

    int SfSynth::renderBlocks (int blocks) noexcept
    {
        queue->dispatchAll();
        int requested = 0;
        for (int b = 0; b < blocks; ++b)
        {
            ticks += sfBlockSize;
            ++requested;
            if (queue->pendingCount() > 0)
                break;
        }
        const int rendered = queue->mixer->render (requested);
        // In immediate mode the mixer's finished voices go back at once, so a long write does
        // not keep finished records until its end.
        if (queue->queued == 0)
            drainFinished();
        return rendered;
    }

    //==============================================================================
    int SfSynth::noteOn (int channel, int key, int velocity) noexcept
    {
        if (key < 0 || key > 127 || velocity < 0 || velocity > 127 || channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        if (velocity == 0)
            return noteOffLocked (channel, key);
        auto& c = *channels[(size_t) channel];
        if (c.preset == nullptr)
            return -1;

        storeId = noteId++;
        for (auto* v : voices)
        {
            if (v->isPlaying() && v->channelNumber == channel && v->key == key && v->id != noteId)
            {
                if (v->status == SfVoice::heldBySostenuto)
                    storeId = v->id;
                v->release();
            }
        }
        return c.preset->noteOn (*this, channel, key, velocity);
    }

    int SfSynth::noteOff (int channel, int key) noexcept
    {
        if (key < 0 || key > 127 || channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        return noteOffLocked (channel, key);
    }

    int SfSynth::noteOffLocked (int channel, int key) noexcept
    {
        int matched = -1;
        for (auto* v : voices)
            if (v->status == SfVoice::on && v->hasNoteOff == 0 && v->channelNumber == channel && v->key == key)
            {
                v->noteOff();
                matched = 0;
            }
        return matched;
    }

    int SfSynth::controlChange (int channel, int controller, int value) noexcept
    {
        if (controller < 0 || controller > 127 || value < 0 || value > 127 || channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        auto& c = *channels[(size_t) channel];
        c.cc[controller] = value;

        auto forChannelVoices = [&] (auto&& fn)
        {
            for (auto* v : voices)
                if (v->channelNumber == channel && v->channel == &c)
                    fn (*v);
        };

        switch (controller)
        {
            case 0:  c.bankSelectMsb (value); break;
            case 32: c.bankSelectLsb (value); break;
            case 6:  dataEntry (c, value * 128 + c.cc[38]); break;
            case 64:
                if (value < 64)
                    forChannelVoices ([] (SfVoice& v) { if (v.status == SfVoice::sustained) v.release(); });
                break;
            case 66:
                if (value >= 64)
                    c.sostenutoOrder = noteId;
                else
                    forChannelVoices ([] (SfVoice& v) { if (v.status == SfVoice::heldBySostenuto) v.release(); });
                break;
            case 98:
                if (c.cc[99] == 120)
                {
                    if (value == 100)       c.nrpnSelect += 100;
                    else if (value == 101)  c.nrpnSelect += 1000;
                    else if (value == 102)  c.nrpnSelect += 10000;
                    else if (value < 100)   c.nrpnSelect += value;
                }
                c.nrpnActive = 1;
                break;
            case 99:
                c.cc[98] = 0;
                c.nrpnSelect = 0;
                c.nrpnActive = 1;
                break;
            case 100: case 101:
                c.nrpnActive = 0;
                break;
            case 120: allSoundsOffLocked (channel); break;
            case 121:
                c.resetControllers (true);
                forChannelVoices ([] (SfVoice& v) { v.modulateAll(); });
                break;
            case 123: allNotesOffLocked (channel); break;
            default:
                forChannelVoices ([controller] (SfVoice& v) { v.modulate (true, controller); });
                break;
        }
        return 0;
    }

    void SfSynth::dataEntry (SfChannel& c, int data) noexcept
    {
        const int msb = data >> 7;
        if (c.nrpnActive != 0)
        {
            if (c.cc[99] == 120 && c.cc[98] < 100)
            {
                if (c.nrpnSelect < sfGenCount)
                    setGenerator (c.number, c.nrpnSelect, sfNrpnScale (c.nrpnSelect, data));
                c.nrpnSelect = 0;
            }
            return;
        }
        if (c.cc[101] != 0)
            return;
        switch (c.cc[100])
        {
            case 0:
                c.pitchWheelSensitivity = msb;
                for (auto* v : voices)
                    if (v->channel == &c && v->channelNumber == c.number)
                        v->modulate (false, SfModSrc::pitchWheelSensitivity);
                break;
            case 1: setGenerator (c.number, SfGenId::fineTune, (float) (data - 8192) / 8192.0f * 50.0f); break;
            case 2: setGenerator (c.number, SfGenId::coarseTune, (float) (msb - 64)); break;
            case 3:
                c.tuningProgram = msb;
                activateTuning (c.number, c.tuningBank, msb);
                break;
            case 4: c.tuningBank = msb; break;
            default: break;
        }
    }

    int SfSynth::programChange (int channel, int program, int bank) noexcept
    {
        if (program < 0 || program > noProgram || channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        auto& c = *channels[(size_t) channel];
        if (bank == -1)
            bank = c.drum != 0 ? drumBank : c.getBank();

        ISoundFontPreset* preset = nullptr;
        if (program != noProgram)
        {
            preset = findPreset (bank, program);
            if (preset == nullptr && bank == drumBank)
                preset = findPreset (drumBank, 0);
            else if (preset == nullptr)
            {
                preset = findPreset (0, program);
                if (preset == nullptr)
                    preset = findPreset (0, 0);
            }
        }
        c.setFontAndProgram (preset != nullptr ? preset->getSoundFont().getFontId() : 0, program);
        c.setPreset (preset);
        return 0;
    }

    int SfSynth::selectPreset (int channel, ISoundFontPreset* preset, int program) noexcept
    {
        if (channel < 0 || channel >= channelCount || program < 0 || program > noProgram)
        {
            if (preset != nullptr)
                preset->release();
            return -1;
        }
        Api api (*this);
        if (preset != nullptr)
        {
            bool held = false;
            for (auto& ref : fonts)
                if (ref.font == &preset->getSoundFont() && ref.refCount > 0)
                {
                    ++ref.refCount;
                    held = true;
                    break;
                }
            if (! held)
            {
                preset->release();
                return -1;
            }
        }
        auto& c = *channels[(size_t) channel];
        c.setFontAndProgram (preset != nullptr ? preset->getSoundFont().getFontId() : 0, program);
        c.setPreset (preset);
        return 0;
    }

    int SfSynth::pitchBend (int channel, int value) noexcept
    {
        if (value < 0 || value > 16383 || channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        auto& c = *channels[(size_t) channel];
        c.pitchBend = value;
        for (auto* v : voices)
            if (v->channel == &c && v->channelNumber == channel)
                v->modulate (false, SfModSrc::pitchWheel);
        return 0;
    }

    int SfSynth::allNotesOff (int channel) noexcept
    {
        if (channel < -1 || channel >= channelCount)
            return -1;
        Api api (*this);
        return allNotesOffLocked (channel);
    }

    int SfSynth::allNotesOffLocked (int channel) noexcept
    {
        for (auto* v : voices)
            if (v->isPlaying() && (channel == -1 || v->channelNumber == channel))
                v->noteOff();
        return 0;
    }

    int SfSynth::allSoundsOff (int channel) noexcept
    {
        if (channel < -1 || channel >= channelCount)
            return -1;
        Api api (*this);
        return allSoundsOffLocked (channel);
    }

    int SfSynth::allSoundsOffLocked (int channel) noexcept
    {
        for (auto* v : voices)
            if (v->isPlaying() && (channel == -1 || v->channelNumber == channel))
                v->switchOff();
        return 0;
    }

    int SfSynth::setGenerator (int channel, int generator, float value) noexcept
    {
        if (channel < 0 || channel >= channelCount || generator < 0 || generator >= sfGenCount)
            return -1;
        Api api (*this);
        auto& c = *channels[(size_t) channel];
        c.genOffset[generator] = value;
        c.genAbsolute[generator] = 0;
        for (auto* v : voices)
            if (v->channel == &c && v->channelNumber == channel)
                v->setParam (generator, value);
        return 0;
    }

    SfTuning* SfSynth::takePooledTuning (int bank, int program) noexcept
    {
        for (auto& t : tuningPool)
            if (t.refCount == 0)
            {
                t.bank = bank;
                t.program = program;
                t.refCount = 1;
                for (int i = 0; i < 128; ++i)
                    t.pitch[i] = i * 100.0;
                return &t;
            }
        return nullptr;
    }

    int SfSynth::activateTuning (int channel, int bank, int program) noexcept
    {
        if (bank < 0 || bank > 127 || program < 0 || program > 127 || channel < 0 || channel >= channelCount)
            return -1;
        Api api (*this);
        auto& slot = tunings[(size_t) (bank * 128 + program)];
        if (slot == nullptr)
        {
            // Tunings come from a pool made with the synthesizer, so that an RPN on the
            // rendering thread allocates nothing.
            slot = takePooledTuning (bank, program);
            if (slot == nullptr)
                return -1;
        }
        auto& c = *channels[(size_t) channel];
        SfTuning::ref (slot);
        SfTuning::unref (c.tuning, 1);
        c.tuning = slot;
        for (auto* v : voices)
            if (v->status == SfVoice::on && v->hasNoteOff == 0 && v->channel == &c && v->channelNumber == channel)
            {
                v->calculatePitch();
                v->updateParam (SfGenId::pitch);
            }
        return 0;
    }
}
