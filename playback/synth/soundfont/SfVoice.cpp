#include "playback/synth/soundfont/SfVoice.h"

#include "playback/synth/soundfont/SfChannel.h"
#include "playback/synth/soundfont/SfRenderEventQueue.h"
#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundFontSample.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pvl
{
    namespace
    {
        constexpr int volumeEnvelope = 0;
        constexpr int modulationEnvelope = 1;
        constexpr int modLfoIndex = 0;
        constexpr int vibLfoIndex = 1;
        constexpr float minGain = 1e-7f;

        /** Generators recomputed at voice start, in this order (58 before 59: it sets 59). */
        constexpr int startGenerators[] = { 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 21, 22, 23, 24, 25, 26,
                                            27, 28, 30, 33, 34, 35, 36, 38, 46, 47, 48, 58, 59 };
    }

    SfVoice* SfVoice::create (SfSynth* owner, float rate) noexcept
    {
        auto* v = new (std::nothrow) SfVoice();
        if (v == nullptr)
            return nullptr;
        v->render = new (std::nothrow) SfRenderVoice();
        v->spareRender = new (std::nothrow) SfRenderVoice();
        if (v->render == nullptr || v->spareRender == nullptr)
        {
            delete v->render;
            delete v->spareRender;
            delete v;
            return nullptr;
        }
        v->synth = owner;
        v->render->clear();
        v->spareRender->clear();
        sfGenDefaults (v->gen);
        v->setOutputRate (rate);
        return v;
    }

    int SfVoice::destroy (SfVoice* v) noexcept
    {
        if (v == nullptr)
            return 0;
        if (v->canAccessRender == 0 || v->canAccessSpare == 0)
            return -1;
        delete v->render;
        delete v->spareRender;
        delete v;
        return 0;
    }

    //==============================================================================
    void SfVoice::swapRecords() noexcept
    {
        std::swap (render, spareRender);
        std::swap (canAccessRender, canAccessSpare);
    }

    void SfVoice::dropSample (SoundFontSample*& s) noexcept
    {
        if (s == nullptr)
            return;
        if (s->voiceCount.fetch_sub (1) == 1)
            s->notify (2);
        s = nullptr;
    }

    void SfVoice::send (const SfRenderEvent& e) noexcept
    {
        // Applied at once when this thread may touch the render record, queued for the render thread otherwise.
        if (canAccessRender != 0)
            synth->queue->apply (e);
        else
            synth->queue->submit (e);
    }

    void SfVoice::sendFloat (int op, float value) noexcept
    {
        SfRenderEvent e;
        e.op = (SfRenderOp) op;
        e.target = render;
        e.reals[0] = value;
        send (e);
    }

    void SfVoice::sendInt (int op, int value) noexcept
    {
        SfRenderEvent e;
        e.op = (SfRenderOp) op;
        e.target = render;
        e.intValue = value;
        send (e);
    }

    void SfVoice::sendBuffer (int op, int index, float value) noexcept
    {
        SfRenderEvent e;
        e.op = (SfRenderOp) op;
        e.target = render;
        e.intValue = index;
        e.reals[0] = value;
        send (e);
    }

    void SfVoice::sendEnvelope (int envelope, int section, uint32_t count, float coeff, float incr, float min, float max) noexcept
    {
        SfRenderEvent e;
        e.op = SfRenderOp::setEnvelopeSection;
        e.target = render;
        e.intValue = envelope * 8 + section;
        if (canAccessRender != 0)
        {
            render->setEnvelopeSection (envelope, section, count, coeff, incr, min, max);
            return;
        }
        e.reals[0] = (float) count;
        e.reals[1] = coeff;
        e.reals[2] = incr;
        e.reals[3] = min;
        e.reals[4] = max;
        synth->queue->submit (e);
    }

    void SfVoice::sendNoteOff (uint32_t minTicks) noexcept
    {
        sendInt ((int) SfRenderOp::noteOff, (int) minTicks);
    }

    //==============================================================================
    int SfVoice::init (SoundFontSample* s, SfChannel* c, int newKey, int newVelocity, uint32_t newId, uint32_t time, float gain) noexcept
    {
        if (canAccessRender == 0)
        {
            if (canAccessSpare == 0)
                return -1;
            swapRecords();
        }
        if (sample != nullptr)
            switchOff();

        id = newId;
        channelNumber = (uint8_t) c->number;
        key = (uint8_t) newKey;
        velocity = (uint8_t) newVelocity;
        startTime = time;
        channel = c;
        modCount = 0;
        hasNoteOff = 0;

        sendInt ((int) SfRenderOp::reset, 0);

        s->voiceCount.fetch_add (1);
        {
            SfRenderEvent e;
            e.op = SfRenderOp::setSample;
            e.target = render;
            e.pointer = s;
            send (e);
        }
        s->voiceCount.fetch_add (1);
        sample = s;

        sendInt ((int) SfRenderOp::setInterpolation, c->interpolation);
        sfGenInitFromChannel (gen, *c);
        sendInt ((int) SfRenderOp::setSampleMode, (int) gen[SfGenId::sampleModes].val);

        synthGain = std::max (gain, minGain);
        sendFloat ((int) SfRenderOp::setSynthGain, synthGain);

        const int groups = std::max (1, synth->outputGroups);
        sendBuffer ((int) SfRenderOp::setBufferMapping, 2, (float) (2 * groups));
        sendBuffer ((int) SfRenderOp::setBufferMapping, 3, (float) (2 * groups + 1));
        sendBuffer ((int) SfRenderOp::setBufferMapping, 0, (float) (2 * (channelNumber % groups)));
        sendBuffer ((int) SfRenderOp::setBufferMapping, 1, (float) (2 * (channelNumber % groups) + 1));
        return 0;
    }

    void SfVoice::start() noexcept
    {
        for (int i = 0; i < modCount; ++i)
            gen[mods[i].dest].mod += sfModValue (mods[i], *channel, *this);
        for (int g : startGenerators)
            updateParam (g);
        sendFloat ((int) SfRenderOp::setMinAttenuation, lowerAttenuationBound());
        status = on;
        ++synth->activeVoices;
    }

    int SfVoice::noteOff() noexcept
    {
        if (channel != nullptr && channel->cc[66] >= 64 && id < channel->sostenutoOrder)
            status = heldBySostenuto;
        else if (channel != nullptr && channel->cc[64] >= 64)
            status = sustained;
        else
            release();
        return 0;
    }

    void SfVoice::release() noexcept
    {
        sendNoteOff ((uint32_t) synth->shortestNoteTicks);
        hasNoteOff = 1;
    }

    int SfVoice::switchOff() noexcept
    {
        channelNumber = 255;
        sendInt ((int) SfRenderOp::voiceOff, 0);
        if (canAccessRender != 0)
            dropSample (render->sample);
        status = off;
        hasNoteOff = 1;
        if (sample != nullptr)
        {
            dropSample (sample);
            --synth->activeVoices;
        }
        return 0;
    }

    void SfVoice::killExclusive() noexcept
    {
        if (! isPlaying())
            return;
        genSet (SfGenId::exclusiveClass, 0.0f);
        genSet (SfGenId::releaseVolEnv, -200.0f);
        updateParam (SfGenId::releaseVolEnv);
        genSet (SfGenId::releaseModEnv, -200.0f);
        updateParam (SfGenId::releaseModEnv);
        sendNoteOff ((uint32_t) synth->shortestNoteTicks);
    }

    //==============================================================================
    void SfVoice::genSet (int g, float value) noexcept
    {
        if (g < 0 || g >= sfGenCount)
            return;
        gen[g].val = value;
        gen[g].flags = 1;
        if (g == SfGenId::sampleModes)
            sendInt ((int) SfRenderOp::setSampleMode, (int) value);
    }

    void SfVoice::genIncr (int g, float value) noexcept
    {
        if (g < 0 || g >= sfGenCount)
            return;
        gen[g].val += value;
        gen[g].flags = 1;
    }

    void SfVoice::setParam (int g, float value) noexcept
    {
        if (g < 0 || g >= sfGenCount)
            return;
        gen[g].nrpn = value;
        gen[g].flags = 1;
        updateParam (g);
    }

    void SfVoice::addMod (const SfModulator& m, int mode) noexcept
    {
        if (! sfModHasValidSource (m))
            return;
        if (mode == modAdd || mode == modOverwrite)
        {
            for (int i = 0; i < modCount; ++i)
                if (sfModIdentical (mods[i], m))
                {
                    if (mode == modAdd)
                        mods[i].amount += m.amount;
                    else
                        mods[i].amount = m.amount;
                    return;
                }
        }
        if (modCount < sfMaxVoiceMods)
        {
            sfModClone (mods[modCount], m);
            mods[modCount].next = nullptr;
            ++modCount;
        }
    }

    int SfVoice::holdDecay (int base, int keyScale, bool hold) const noexcept
    {
        float t = genSum (keyScale) * (60.0f - key) + genSum (base);
        if (hold)
        {
            t = std::min (t, 5000.0f);
            if (t <= -32768.0f)
                return 0;
        }
        else
        {
            t = std::min (t, 8000.0f);
        }
        t = std::max (t, -12000.0f);
        return (int) (outputRate * std::pow (2.0f, t / 1200.0f) / 64.0f + 0.5f);
    }

    void SfVoice::updateEnvelope (int envelope, int g) noexcept
    {
        // g is the envelope-relative generator: 0 delay, 1 attack, 2 hold, 3 decay, 4 sustain, 5 release
        const int first = envelope == volumeEnvelope ? SfGenId::delayVolEnv : SfGenId::delayModEnv;
        const int keyHold = envelope == volumeEnvelope ? SfGenId::keynumToVolEnvHold : SfGenId::keynumToModEnvHold;
        const int keyDecay = envelope == volumeEnvelope ? SfGenId::keynumToVolEnvDecay : SfGenId::keynumToModEnvDecay;
        switch (g)
        {
            case 0:
            {
                const auto count = (uint32_t) (int) (sfTimecentsToSecondsDelay (std::clamp (genSum (first), -12000.0f, 5000.0f)) * outputRate / 64.0f);
                sendEnvelope (envelope, SfEnvelope::delay, count, 0.0f, 0.0f, -1.0f, 1.0f);
                break;
            }
            case 1:
            {
                const int e = (int) (sfTimecentsToSecondsAttack (std::clamp (genSum (first + 1), -12000.0f, 8000.0f)) * outputRate / 64.0f);
                sendEnvelope (envelope, SfEnvelope::attack, (uint32_t) (e + 1), 1.0f, 1.0f / (float) (e + 1), -1.0f, 1.0f);
                break;
            }
            case 2:
                sendEnvelope (envelope, SfEnvelope::hold, (uint32_t) holdDecay (first + 2, keyHold, true), 1.0f, 0.0f, -1.0f, 2.0f);
                break;
            case 3:
            {
                const int c = holdDecay (first + 3, keyDecay, false);
                const float y = std::clamp (1.0f - 0.001f * genSum (first + 4), 0.0f, 1.0f);
                sendEnvelope (envelope, SfEnvelope::decay, (uint32_t) c, 1.0f, c != 0 ? -1.0f / (float) c : 0.0f, y, 2.0f);
                break;
            }
            default:
            {
                const bool volume = envelope == volumeEnvelope;
                const float t = std::clamp (genSum (first + 5), volume ? -7200.0f : -12000.0f, 8000.0f);
                const int c = 1 + (int) (sfTimecentsToSecondsRelease (t) * outputRate / 64.0f);
                sendEnvelope (envelope, SfEnvelope::release, (uint32_t) c, 1.0f, -1.0f / (float) c, 0.0f, volume ? 1.0f : 2.0f);
                break;
            }
        }
    }

    void SfVoice::updateParam (int g) noexcept
    {
        auto bufferGain = [this] (float send) { return send * synthGain / 32768.0f; };
        switch (g)
        {
            case 0: case 4:
                sendInt ((int) SfRenderOp::setStart, sample->start + (int) genSum (4) * 32768 + (int) genSum (0));
                break;
            case 1: case 12:
                sendInt ((int) SfRenderOp::setEnd, sample->end + (int) genSum (12) * 32768 + (int) genSum (1));
                break;
            case 2: case 45:
                sendInt ((int) SfRenderOp::setLoopStart, sample->loopStart + (int) genSum (45) * 32768 + (int) genSum (2));
                break;
            case 3: case 50:
                sendInt ((int) SfRenderOp::setLoopEnd, sample->loopEnd + (int) genSum (50) * 32768 + (int) genSum (3));
                break;
            case 5:  sendFloat ((int) SfRenderOp::setModLfoToPitch, std::clamp (genSum (5), -12000.0f, 12000.0f)); break;
            case 6:  sendFloat ((int) SfRenderOp::setVibLfoToPitch, std::clamp (genSum (6), -12000.0f, 12000.0f)); break;
            case 7:  sendFloat ((int) SfRenderOp::setModEnvToPitch, std::clamp (genSum (7), -12000.0f, 12000.0f)); break;
            case 8:  sendFloat ((int) SfRenderOp::setFilterFc, genSum (8)); break;
            case 9:  sendFloat ((int) SfRenderOp::setFilterQ, std::clamp (genSum (9) / 10.0f, 0.0f, 96.0f) - 3.01f); break;
            case 10: sendFloat ((int) SfRenderOp::setModLfoToFc, std::clamp (genSum (10), -12000.0f, 12000.0f)); break;
            case 11: sendFloat ((int) SfRenderOp::setModEnvToFc, std::clamp (genSum (11), -12000.0f, 12000.0f)); break;
            case 13: sendFloat ((int) SfRenderOp::setModLfoToVolume, std::clamp (genSum (13), -960.0f, 960.0f)); break;
            case 15:
                chorusSend = std::clamp (genSum (15) / 1000.0f, 0.0f, 1.0f);
                ampChorus = bufferGain (chorusSend);
                sendBuffer ((int) SfRenderOp::setBufferAmp, 3, ampChorus);
                break;
            case 16:
                reverbSend = std::clamp (genSum (16) / 1000.0f, 0.0f, 1.0f);
                ampReverb = bufferGain (reverbSend);
                sendBuffer ((int) SfRenderOp::setBufferAmp, 2, ampReverb);
                break;
            case 17:
                pan = genSum (17);
                ampLeft = sfPan (pan, true) * synthGain / 32768.0f;
                ampRight = sfPan (pan, false) * synthGain / 32768.0f;
                sendBuffer ((int) SfRenderOp::setBufferAmp, 0, ampLeft);
                sendBuffer ((int) SfRenderOp::setBufferAmp, 1, ampRight);
                break;
            case 21: case 23:
            {
                const auto delay = (uint32_t) (sfTimecentsToSecondsDelay (std::clamp (genSum (g), -12000.0f, 5000.0f)) * outputRate);
                sendBuffer ((int) SfRenderOp::setLfoDelay, g == 21 ? modLfoIndex : vibLfoIndex, (float) delay);
                break;
            }
            case 22: case 24:
            {
                const float x = std::clamp (genSum (g), -16000.0f, 4500.0f);
                const float incr = 8.176f * std::pow (2.0f, x / 1200.0f) * 256.0f / outputRate;
                sendBuffer ((int) SfRenderOp::setLfoIncrement, g == 22 ? modLfoIndex : vibLfoIndex, incr);
                break;
            }
            case 25: case 33: updateEnvelope (g == 25 ? modulationEnvelope : volumeEnvelope, 0); break;
            case 26: case 34: updateEnvelope (g == 26 ? modulationEnvelope : volumeEnvelope, 1); break;
            case 27: case 31: updateEnvelope (modulationEnvelope, 2); break;
            case 35: case 39: updateEnvelope (volumeEnvelope, 2); break;
            case 28: case 29: case 32: updateEnvelope (modulationEnvelope, 3); break;
            case 36: case 37: case 40: updateEnvelope (volumeEnvelope, 3); break;
            case 30: updateEnvelope (modulationEnvelope, 5); break;
            case 38: updateEnvelope (volumeEnvelope, 5); break;
            case 46:
                if (genSum (46) >= 0.0f)
                    key = (uint8_t) std::clamp ((int) genSum (46), 0, 127);
                break;
            case 47:
                if (genSum (47) > 0.0f)
                    velocity = (uint8_t) std::clamp ((int) genSum (47), 0, 127);
                break;
            case 48:
                attenuation = std::clamp (0.4f * (float) gen[48].val + (float) gen[48].mod + (float) gen[48].nrpn, 0.0f, 1440.0f);
                sendFloat ((int) SfRenderOp::setAttenuation, attenuation);
                break;
            case 51: case 52: case 59:
                pitch = genSum (51) * 100.0f + genSum (59) + genSum (52);
                sendFloat ((int) SfRenderOp::setPitch, pitch);
                break;
            case 58:
            {
                const float x = (float) gen[58].val;
                float r;
                if (sample != nullptr)
                    r = x > -1.0f ? x * 100.0f - sample->pitchCorrection : sample->originalPitch * 100.0f - sample->pitchCorrection;
                else
                    r = x > -1.0f ? x * 100.0f : 0.0f;
                rootPitch = r;
                float hz = sfCentsToHzExact (std::clamp (r, 1500.0f, 13500.0f));
                if (sample != nullptr && sample->sampleRate > 0)
                    hz *= outputRate / (float) sample->sampleRate;
                calculatePitch();
                sendFloat ((int) SfRenderOp::setRootPitchHz, hz);
                break;
            }
            default:
                break;
        }
    }

    void SfVoice::calculatePitch() noexcept
    {
        const double scale = gen[SfGenId::scaleTuning].val;
        if (channel != nullptr && channel->tuning != nullptr)
        {
            const auto& t = *channel->tuning;
            const int rootKey = std::clamp ((int) (rootPitch / 100.0f), 0, 127);
            const double b = t.pitch[rootKey];
            gen[SfGenId::pitch].val = (t.pitch[key & 127] - b) * scale / 100.0 + b;
        }
        else
        {
            gen[SfGenId::pitch].val = (key - rootPitch / 100.0f) * scale + rootPitch;
        }
    }

    void SfVoice::modulate (bool isCC, int controller) noexcept
    {
        for (int i = 0; i < modCount; ++i)
        {
            const auto& m = mods[i];
            const bool first = m.src1 == controller && ((m.flags1 & SfModFlag::controller) != 0) == isCC;
            const bool second = m.src2 == controller && ((m.flags2 & SfModFlag::controller) != 0) == isCC;
            if (! first && ! second)
                continue;
            const int dest = m.dest;
            double sum = 0.0;
            for (int k = 0; k < modCount; ++k)
                if (mods[k].dest == dest)
                    sum += sfModValue (mods[k], *channel, *this);
            gen[dest].mod = sum;
            updateParam (dest);
        }
    }

    void SfVoice::modulateAll() noexcept
    {
        for (int i = 0; i < modCount; ++i)
        {
            const int dest = mods[i].dest;
            double sum = 0.0;
            for (int k = 0; k < modCount; ++k)
                if (mods[k].dest == dest)
                    sum += sfModValue (mods[k], *channel, *this);
            gen[dest].mod = sum;
            updateParam (dest);
        }
    }

    void SfVoice::setGain (float gain) noexcept
    {
        synthGain = std::max (gain, minGain);
        ampLeft = sfPan (pan, true) * synthGain / 32768.0f;
        ampRight = sfPan (pan, false) * synthGain / 32768.0f;
        ampReverb = reverbSend * synthGain / 32768.0f;
        ampChorus = chorusSend * synthGain / 32768.0f;
        sendFloat ((int) SfRenderOp::setSynthGain, synthGain);
        sendBuffer ((int) SfRenderOp::setBufferAmp, 0, ampLeft);
        sendBuffer ((int) SfRenderOp::setBufferAmp, 1, ampRight);
        sendBuffer ((int) SfRenderOp::setBufferAmp, 2, ampReverb);
        sendBuffer ((int) SfRenderOp::setBufferAmp, 3, ampChorus);
    }

    void SfVoice::setOutputRate (float rate) noexcept
    {
        if (isPlaying())
            switchOff();
        outputRate = rate;
        sendFloat ((int) SfRenderOp::setOutputRate, rate);
        swapRecords();
        sendFloat ((int) SfRenderOp::setOutputRate, rate);
        swapRecords();
    }

    float SfVoice::stealScore (const float* w, uint32_t now) const noexcept
    {
        if (canAccessSpare == 0)
            return 999999.0f;
        float p = 0.0f;
        if (channel != nullptr && channel->drum != 0)
            p = w[0];
        else if (hasNoteOff != 0)
            p = w[1];
        else if (status == sustained || status == heldBySostenuto)
            p = w[2];
        if (w[4] != 0.0f)
        {
            uint32_t d = now - startTime;
            if (d == 0)
                d = 1;
            p += w[4] * outputRate / (float) d;
        }
        if (w[3] != 0.0f)
            p += w[3] / std::max (0.1f, attenuation);
        return p;
    }

    float SfVoice::lowerAttenuationBound() const noexcept
    {
        float bound = attenuation;
        for (int i = 0; i < modCount; ++i)
        {
            const auto& m = mods[i];
            if (m.dest != SfGenId::initialAttenuation)
                continue;
            if ((m.flags1 & SfModFlag::controller) == 0 && (m.flags2 & SfModFlag::controller) == 0)
                continue;
            const float v = sfModValue (m, *channel, *this);
            const bool bipolar = (m.flags1 & SfModFlag::bipolar) != 0 || (m.flags2 & SfModFlag::bipolar) != 0;
            const float lowest = (m.src1 == SfModSrc::pitchWheel || bipolar || m.amount < 0.0) ? -std::abs ((float) m.amount) : 0.0f;
            if (v > lowest)
                bound -= v - lowest;
        }
        return std::max (bound, 0.0f);
    }

    void SfVoice::spareFinished() noexcept
    {
        canAccessSpare = 1;
        dropSample (spareRender->sample);
    }
}
