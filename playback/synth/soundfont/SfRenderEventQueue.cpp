#include "playback/synth/soundfont/SfRenderEventQueue.h"

#include "playback/synth/soundfont/SoundFontSample.h"

#include <new>

namespace pvl
{
    SfRenderEventQueue* SfRenderEventQueue::create (bool isQueued, int eventCapacity, int finishedCapacity,
                                                    int dryPairs, int effectChannels, float sampleRate) noexcept
    {
        auto* q = new (std::nothrow) SfRenderEventQueue();
        if (q == nullptr)
            return nullptr;
        q->queued = isQueued ? 1 : 0;
        q->queue = SfRingBuffer::create (eventCapacity, (int) sizeof (SfRenderEvent));
        q->finished = SfRingBuffer::create (finishedCapacity, (int) sizeof (SfRenderVoice*));
        q->mixer = SfVoiceMixer::create (dryPairs, effectChannels, sampleRate);
        if (q->queue == nullptr || q->finished == nullptr || q->mixer == nullptr)
        {
            destroy (q);
            return nullptr;
        }
        q->mixer->onVoiceFinished = voiceFinished;
        q->mixer->callbackData = q;
        return q;
    }

    void SfRenderEventQueue::destroy (SfRenderEventQueue* q) noexcept
    {
        if (q == nullptr)
            return;
        SfVoiceMixer::destroy (q->mixer);
        SfRingBuffer::destroy (q->queue);
        SfRingBuffer::destroy (q->finished);
        delete q;
    }

    void SfRenderEventQueue::voiceFinished (void* data, SfRenderVoice* voice)
    {
        auto* q = static_cast<SfRenderEventQueue*> (data);
        if (auto* slot = q->finished->writeSlot (0))
        {
            *static_cast<SfRenderVoice**> (slot) = voice;
            q->finished->commit (1);
        }
    }

    SfRenderVoice* SfRenderEventQueue::popFinished() noexcept
    {
        auto* slot = finished->readSlot();
        if (slot == nullptr)
            return nullptr;
        auto* voice = *static_cast<SfRenderVoice**> (slot);
        finished->advance();
        return voice;
    }

    int SfRenderEventQueue::submit (const SfRenderEvent& e) noexcept
    {
        if (queued == 0)
        {
            apply (e);
            return 0;
        }
        auto* slot = queue->writeSlot (stored);
        if (slot == nullptr)
            return -1;
        *static_cast<SfRenderEvent*> (slot) = e;
        ++stored;
        return 0;
    }

    int SfRenderEventQueue::post (SfRenderOp op, void* target, int intValue, float value) noexcept
    {
        SfRenderEvent e;
        e.op = op;
        e.target = target;
        e.intValue = intValue;
        e.reals[0] = value;
        return submit (e);
    }

    int SfRenderEventQueue::postReals (SfRenderOp op, void* target, int intValue, float a, float b, float c, float d, float f) noexcept
    {
        SfRenderEvent e;
        e.op = op;
        e.target = target;
        e.intValue = intValue;
        e.reals[0] = a;
        e.reals[1] = b;
        e.reals[2] = c;
        e.reals[3] = d;
        e.reals[4] = f;
        return submit (e);
    }

    int SfRenderEventQueue::postPointer (SfRenderOp op, void* target, void* pointer) noexcept
    {
        SfRenderEvent e;
        e.op = op;
        e.target = target;
        e.pointer = pointer;
        return submit (e);
    }

    void SfRenderEventQueue::commit() noexcept
    {
        if (stored > 0)
            queue->commit (stored);
        stored = 0;
    }

    void SfRenderEventQueue::dispatchAll() noexcept
    {
        while (auto* slot = queue->readSlot())
        {
            apply (*static_cast<const SfRenderEvent*> (slot));
            queue->advance();
        }
    }

    void SfRenderEventQueue::apply (const SfRenderEvent& e) noexcept
    {
        auto* v = static_cast<SfRenderVoice*> (e.target);
        const float x = e.reals[0];
        switch (e.op)
        {
            case SfRenderOp::reset:              v->reset(); break;
            case SfRenderOp::noteOff:            v->noteOff ((uint32_t) e.intValue); break;
            case SfRenderOp::voiceOff:           v->voiceOff(); break;
            case SfRenderOp::setEnvelopeSection:
                v->setEnvelopeSection (e.intValue >> 3, e.intValue & 7, (uint32_t) e.reals[0], e.reals[1], e.reals[2], e.reals[3], e.reals[4]);
                break;
            case SfRenderOp::setLfoDelay:        (e.intValue == 0 ? v->modLfo : v->vibLfo).delay = (uint32_t) x; break;
            case SfRenderOp::setLfoIncrement:    (e.intValue == 0 ? v->modLfo : v->vibLfo).incr = x; break;
            case SfRenderOp::setModEnvToFc:      v->modEnvToFc = x; break;
            case SfRenderOp::setModEnvToPitch:   v->modEnvToPitch = x; break;
            case SfRenderOp::setModLfoToFc:      v->modLfoToFc = x; break;
            case SfRenderOp::setModLfoToPitch:   v->modLfoToPitch = x; break;
            case SfRenderOp::setModLfoToVolume:  v->modLfoToVolume = x; break;
            case SfRenderOp::setVibLfoToPitch:   v->vibLfoToPitch = x; break;
            case SfRenderOp::setInterpolation:   v->interpolation = e.intValue; break;
            case SfRenderOp::setPitch:           v->pitch = x; break;
            case SfRenderOp::setRootPitchHz:     v->rootPitchHz = x; break;
            case SfRenderOp::setOutputRate:      v->outputRate = x; break;
            case SfRenderOp::setAttenuation:     v->attenuation = x; break;
            case SfRenderOp::setMinAttenuation:  v->minAttenuation = x; break;
            case SfRenderOp::setSample:          v->setSample (static_cast<SoundFontSample*> (e.pointer)); break;
            case SfRenderOp::setSampleMode:      v->setSampleMode (e.intValue); break;
            case SfRenderOp::setStart:           v->setPositions (0, e.intValue); break;
            case SfRenderOp::setEnd:             v->setPositions (1, e.intValue); break;
            case SfRenderOp::setLoopStart:       v->setPositions (2, e.intValue); break;
            case SfRenderOp::setLoopEnd:         v->setPositions (3, e.intValue); break;
            case SfRenderOp::setSynthGain:       v->setSynthGain (x); break;
            case SfRenderOp::setFilterFc:        v->setFilterFc (x); break;
            case SfRenderOp::setFilterQ:         v->setFilterQ (x); break;
            case SfRenderOp::setBufferAmp:       v->setBufferAmp (e.intValue, x); break;
            case SfRenderOp::setBufferMapping:   v->setBufferMapping (e.intValue, (int) x); break;

            case SfRenderOp::addVoice:           mixer->addVoice (static_cast<SfRenderVoice*> (e.pointer)); break;
            case SfRenderOp::setMixerSampleRate: mixer->setSampleRate (x); break;
            case SfRenderOp::setPolyphony:       mixer->setPolyphony (e.intValue); break;
            case SfRenderOp::setReverbEnabled:   mixer->withReverb = e.intValue; break;
            case SfRenderOp::setChorusEnabled:   mixer->withChorus = e.intValue; break;
            case SfRenderOp::setMixEffectsIntoDry: mixer->mixEffectsIntoDry = e.intValue; break;
            case SfRenderOp::resetEffects:       mixer->resetReverb(); mixer->resetChorus(); break;
            case SfRenderOp::resetReverb:        mixer->resetReverb(); break;
            case SfRenderOp::resetChorus:        mixer->resetChorus(); break;
            case SfRenderOp::setRenderThreads:   break;
            case SfRenderOp::setChorusParams:
                mixer->setChorusParams (e.intValue, (int) e.reals[0], e.reals[1], e.reals[2], e.reals[3], (int) e.reals[4]);
                break;
            case SfRenderOp::setReverbParams:
                mixer->setReverbParams (e.intValue, e.reals[0], e.reals[1], e.reals[2], e.reals[3]);
                break;
        }
    }
}
