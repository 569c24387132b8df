#pragma once

#include "playback/synth/soundfont/SfRingBuffer.h"
#include "playback/synth/soundfont/SfVoiceMixer.h"

namespace pvl
{
    /** Operations on the render side, applied by SfRenderEventQueue. */
    enum class SfRenderOp : int32_t
    {
        reset, noteOff, voiceOff, setEnvelopeSection, setLfoDelay, setLfoIncrement,
        setModEnvToFc, setModEnvToPitch, setModLfoToFc, setModLfoToPitch, setModLfoToVolume, setVibLfoToPitch,
        setInterpolation, setPitch, setRootPitchHz, setOutputRate, setAttenuation, setMinAttenuation,
        setSample, setSampleMode, setStart, setEnd, setLoopStart, setLoopEnd, setSynthGain, setFilterFc, setFilterQ,
        setBufferAmp, setBufferMapping,
        addVoice, setMixerSampleRate, setPolyphony, setReverbEnabled, setChorusEnabled, setMixEffectsIntoDry,
        resetEffects, resetReverb, resetChorus, setRenderThreads, setChorusParams, setReverbParams
    };

    /** One render-side change: operation, target, then a pointer or an int and five floats. */
    struct SfRenderEvent
    {
        SfRenderOp op = SfRenderOp::reset;
        void* target = nullptr;
        void* pointer = nullptr;
        int32_t intValue = 0;
        float reals[5] = {};
    };

    /** How the control side changes render-side state: in immediate mode every event is applied
        at once on the caller's thread; in queued mode events wait in a ring until commit() and
        the next dispatchAll() on the render side. Owns the voice mixer. */
    struct SfRenderEventQueue
    {
        int32_t queued = 0;
        SfRingBuffer* queue = nullptr;
        int32_t stored = 0;
        SfRingBuffer* finished = nullptr;
        SfVoiceMixer* mixer = nullptr;

        static SfRenderEventQueue* create (bool queued, int eventCapacity, int finishedCapacity,
                                           int dryPairs, int effectChannels, float sampleRate) noexcept;
        static void destroy (SfRenderEventQueue* q) noexcept;

        int post (SfRenderOp op, void* target, int intValue, float value) noexcept;
        int postReals (SfRenderOp op, void* target, int intValue, float a, float b, float c, float d, float e) noexcept;
        int postPointer (SfRenderOp op, void* target, void* pointer) noexcept;
        void commit() noexcept;
        void dispatchAll() noexcept;
        int pendingCount() const noexcept  { return queue->count.load(); }

        /** Takes the next finished render voice, or none. */
        SfRenderVoice* popFinished() noexcept;

        /** Applies an event now, or posts it, by the queue's mode. */
        int submit (const SfRenderEvent& e) noexcept;
        /** Applies an event now. */
        void apply (const SfRenderEvent& e) noexcept;

    private:
        static void voiceFinished (void* data, SfRenderVoice* voice);
    };
}
