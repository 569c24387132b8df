#pragma once

#include "playback/synth/soundfont/SfGen.h"
#include "playback/synth/soundfont/SfRenderVoice.h"

namespace pvl
{
    struct SfSynth;
    struct SfChannel;
    struct SfRenderEvent;
    class SoundFontSample;

    /** The control-side half of one sounding note: the note's generators and modulators,
        turned into synthesis parameters for its render record. The synthesizer owns a fixed
        pool of voices; each voice owns two render records so that it can start a new note while
        the mixer still plays the release of the previous one in the other.

        Every change to a render record goes through renderUpdate: written at once while the
        voice may access the record, otherwise posted to the synthesizer's event queue.
    */
    struct SfVoice
    {
        enum Status : uint8_t { clean = 0, on = 1, sustained = 2, heldBySostenuto = 3, off = 4 };
        enum ModMode : int { modOverwrite = 0, modAdd = 1, modDefault = 2 };

        uint32_t id = 0;
        uint8_t status = clean;
        uint8_t channelNumber = 255;
        uint8_t key = 0;
        uint8_t velocity = 0;
        SfChannel* channel = nullptr;
        SfGenerator gen[sfGenCount];
        SfModulator mods[sfMaxVoiceMods];
        int32_t modCount = 0;
        SoundFontSample* sample = nullptr;
        int32_t hasNoteOff = 0;
        float outputRate = 44100.0f;
        uint32_t startTime = 0;
        float pitch = 0, attenuation = 0, rootPitch = 0;
        float synthGain = 1;
        float pan = 0;
        float ampLeft = 0, ampRight = 0;
        float reverbSend = 0, ampReverb = 0;
        float chorusSend = 0, ampChorus = 0;
        SfRenderVoice* render = nullptr;
        SfRenderVoice* spareRender = nullptr;
        int32_t canAccessRender = 1, canAccessSpare = 1;
        SfSynth* synth = nullptr;

        /** A clean voice with both render records; none on failure. */
        static SfVoice* create (SfSynth* synth, float outputRate) noexcept;
        /** Refused (−1) while the mixer owns a record. */
        static int destroy (SfVoice* voice) noexcept;

        int init (SoundFontSample* s, SfChannel* c, int key, int velocity, uint32_t id, uint32_t startTime, float gain) noexcept;
        void start() noexcept;
        int noteOff() noexcept;
        void release() noexcept;
        int switchOff() noexcept;
        void killExclusive() noexcept;
        bool isPlaying() const noexcept  { return status == on || status == sustained || status == heldBySostenuto; }
        bool isFree() const noexcept     { return canAccessRender != 0 && (status == clean || status == off); }

        void genSet (int g, float value) noexcept;
        void genIncr (int g, float value) noexcept;
        void setParam (int g, float value) noexcept;
        void addMod (const SfModulator& m, int mode) noexcept;
        void updateParam (int g) noexcept;
        void modulate (bool isCC, int controller) noexcept;
        void modulateAll() noexcept;
        void setGain (float gain) noexcept;
        void setOutputRate (float rate) noexcept;
        float stealScore (const float* weights, uint32_t now) const noexcept;
        float lowerAttenuationBound() const noexcept;
        void calculatePitch() noexcept;
        void spareFinished() noexcept;

        /** The sum of a generator's parts. */
        float genSum (int g) const noexcept
        {
            return (float) gen[g].val + (float) gen[g].mod + (float) gen[g].nrpn;
        }

    private:
        void swapRecords() noexcept;
        void dropSample (SoundFontSample*& s) noexcept;
        void sendEnvelope (int envelope, int section, uint32_t count, float coeff, float incr, float min, float max) noexcept;
        void send (const SfRenderEvent& e) noexcept;
        void sendFloat (int op, float value) noexcept;
        void sendInt (int op, int value) noexcept;
        void sendBuffer (int op, int index, float value) noexcept;
        void sendNoteOff (uint32_t minTicks) noexcept;
        int holdDecay (int base, int keyScale, bool hold) const noexcept;
        void updateEnvelope (int envelope, int firstGen) noexcept;
    };
}
