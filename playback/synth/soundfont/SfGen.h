#pragma once

#include <cstdint>

namespace pvl
{
    struct SfChannel;
    struct SfVoice;

    /** SoundFont 2.01 generator and modulator records, the generator table and the unit
        conversions of the SoundFont engine.

        Generator numbers are the standard's (0 startAddrsOffset .. 58 overridingRootKey); 59 is
        the engine's own key pitch in cents. Units are the standard's: cents, centibels,
        timecents, tenths of a percent. The lookup tables are filled once by sfInitTables()
        (the synthesizer calls it before its first creation) and are read-only afterwards.
    */
    constexpr int sfGenCount = 60;
    constexpr int sfMaxVoiceMods = 64;

    namespace SfGenId
    {
        enum : int
        {
            startAddrsOffset = 0, endAddrsOffset = 1, startloopAddrsOffset = 2, endloopAddrsOffset = 3,
            startAddrsCoarseOffset = 4, modLfoToPitch = 5, vibLfoToPitch = 6, modEnvToPitch = 7,
            initialFilterFc = 8, initialFilterQ = 9, modLfoToFilterFc = 10, modEnvToFilterFc = 11,
            endAddrsCoarseOffset = 12, modLfoToVolume = 13, chorusEffectsSend = 15, reverbEffectsSend = 16,
            pan = 17, delayModLfo = 21, freqModLfo = 22, delayVibLfo = 23, freqVibLfo = 24,
            delayModEnv = 25, attackModEnv = 26, holdModEnv = 27, decayModEnv = 28, sustainModEnv = 29,
            releaseModEnv = 30, keynumToModEnvHold = 31, keynumToModEnvDecay = 32,
            delayVolEnv = 33, attackVolEnv = 34, holdVolEnv = 35, decayVolEnv = 36, sustainVolEnv = 37,
            releaseVolEnv = 38, keynumToVolEnvHold = 39, keynumToVolEnvDecay = 40,
            instrument = 41, keyRange = 43, velRange = 44, startloopAddrsCoarseOffset = 45,
            keynum = 46, velocity = 47, initialAttenuation = 48, endloopAddrsCoarseOffset = 50,
            coarseTune = 51, fineTune = 52, sampleID = 53, sampleModes = 54, scaleTuning = 56,
            exclusiveClass = 57, overridingRootKey = 58, pitch = 59
        };
    }

    /** General controllers (modulator sources without the MIDI-controller flag). */
    namespace SfModSrc
    {
        enum : int { none = 0, velocity = 2, key = 3, polyPressure = 10, channelPressure = 13,
                     pitchWheel = 14, pitchWheelSensitivity = 16 };
    }

    /** Source flag bits of a modulator. */
    namespace SfModFlag
    {
        enum : int { negative = 1, bipolar = 2, concave = 4, convex = 8, switchCurve = 12, controller = 16 };
    }

    /** One generator: flags 0 not set, 1 set, 2 set by an absolute NRPN; the zone value, the
        modulators' sum and the channel's NRPN offset. */
    struct SfGenerator
    {
        uint8_t flags = 0;
        double val = 0.0;
        double mod = 0.0;
        double nrpn = 0.0;
    };

    /** One modulator; `next` chains the modulators of a zone and is unused in voices. */
    struct SfModulator
    {
        uint8_t dest = 0;
        uint8_t src1 = 0;
        uint8_t flags1 = 0;
        uint8_t src2 = 0;
        uint8_t flags2 = 0;
        double amount = 0.0;
        SfModulator* next = nullptr;
    };

    //==============================================================================
    /** Fills the conversion tables; safe to call from several threads, runs once. */
    void sfInitTables();

    /** The default value of a generator. */
    double sfGenDefault (int gen) noexcept;
    /** Whether the generator is recomputed when a voice starts. */
    bool sfGenUpdatesAtStart (int gen) noexcept;
    /** Resets 60 generators to their defaults. */
    void sfGenDefaults (SfGenerator* gens) noexcept;
    /** Defaults, then the channel's NRPN offsets and absolute flags. */
    void sfGenInitFromChannel (SfGenerator* gens, const SfChannel& channel) noexcept;
    /** A 14-bit NRPN data value scaled to the generator's units. */
    float sfNrpnScale (int gen, int data) noexcept;
    /** Whether a zone may carry the generator. */
    bool sfIsValidZoneGenerator (int gen) noexcept;

    /** Same destination, sources and flags; the amount is not compared. */
    bool sfModIdentical (const SfModulator& a, const SfModulator& b) noexcept;
    /** Copies everything but the chain link. */
    void sfModClone (SfModulator& dest, const SfModulator& src) noexcept;
    /** Whether the first source is a MIDI controller or a general controller a voice accepts. */
    bool sfModHasValidSource (const SfModulator& m) noexcept;
    /** The modulator's current value from the channel's state and the voice's key and velocity. */
    float sfModValue (const SfModulator& m, const SfChannel& channel, const SfVoice& voice) noexcept;

    //==============================================================================
    float sfCentsToHzExact (float cents) noexcept;
    float sfCentsToHz (float cents) noexcept;
    float sfCentibelsToAmp (float cb) noexcept;
    float sfAttenuationToAmp (float cb) noexcept;
    float sfTimecentsToSeconds (float tc) noexcept;
    float sfTimecentsToSecondsDelay (float tc) noexcept;
    float sfTimecentsToSecondsAttack (float tc) noexcept;
    float sfTimecentsToSecondsRelease (float tc) noexcept;
    float sfAbsoluteCentsToHz (float cents) noexcept;
    float sfPan (float c, bool left) noexcept;
    float sfConcave (float v) noexcept;
    float sfConvex (float v) noexcept;
}
