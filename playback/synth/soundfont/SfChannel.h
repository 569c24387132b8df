#pragma once

#include "playback/synth/soundfont/SfGen.h"

#include <cstdint>

namespace pvl
{
    struct SfSynth;
    class ISoundFontPreset;

    /** A key tuning: cents of every key, counted references. */
    struct SfTuning
    {
        char name[32] = "Unnamed";
        int32_t bank = 0;
        int32_t program = 0;
        double pitch[128] = {};
        int32_t refCount = 1;
        bool pooled = false;   // owned by a synthesizer's pool: reaching 0 returns it there

        /** A tuning with key i at i × 100 cents and one reference; none on failure. */
        static SfTuning* create (int bank, int program) noexcept;
        /** One reference more (none is ignored). */
        static void ref (SfTuning* t) noexcept;
        /** n references less; frees it when the count reaches exactly 0 and returns 1, else 0. */
        static int unref (SfTuning* t, int n) noexcept;
    };

    /** The state of one MIDI channel of the SoundFont synthesizer: controllers, pressure, pitch
        bend, the selected font, bank and program with its preset, NRPN generator offsets, the
        drum flag, the interpolation of new voices and an optional tuning. */
    struct SfChannel
    {
        SfSynth* synth = nullptr;
        int32_t number = 0;
        uint32_t fontBankProgram = 0;
        ISoundFontPreset* preset = nullptr;
        int32_t keyPressure = 0;
        int32_t channelPressure = 0;
        int32_t pitchBend = 8192;
        int32_t pitchWheelSensitivity = 2;
        int32_t cc[128] = {};
        uint32_t sostenutoOrder = 0;
        int32_t interpolation = 4;
        SfTuning* tuning = nullptr;
        int32_t tuningBank = 0;
        int32_t tuningProgram = 0;
        int32_t nrpnSelect = 0;
        int32_t nrpnActive = 0;
        float genOffset[sfGenCount] = {};
        uint8_t genAbsolute[sfGenCount] = {};
        int32_t drum = 0;

        /** A channel with its initial selection and a full controller reset; none on failure. */
        static SfChannel* create (SfSynth* synth, int number) noexcept;
        /** Releases the preset and frees the channel. */
        static void destroy (SfChannel* channel) noexcept;

        void init() noexcept;
        void resetControllers (bool allControllersOff) noexcept;
        int setPreset (ISoundFontPreset* newPreset) noexcept;
        void setFontAndProgram (int fontId, int program) noexcept;
        void bankSelectMsb (int value) noexcept;
        void bankSelectLsb (int value) noexcept;
        void getFontBankProgram (int* fontId, int* bank, int* program) const noexcept;

        int getBank() const noexcept     { return (int) ((fontBankProgram >> 8) & 0x3FFF); }
        void setBank (int bank) noexcept { fontBankProgram = (fontBankProgram & ~(0x3FFFu << 8)) | (((uint32_t) bank & 0x3FFF) << 8); }
    };
}
