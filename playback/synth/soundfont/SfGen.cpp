#include "playback/synth/soundfont/SfGen.h"

#include "playback/synth/soundfont/SfChannel.h"
#include "playback/synth/soundfont/SfVoice.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace pvl
{
    namespace
    {
        float centsToHzTable[1200];
        float centibelsToAmpTable[961];
        float attenuationToAmpTable[1441];
        float concaveTable[128];
        float convexTable[128];
        float panTable[1002];

        struct GenInfo
        {
            double def;
            int nrpnScale;
            bool updateAtStart;
        };

        GenInfo genInfo (int gen) noexcept
        {
            GenInfo info { 0.0, 1, false };
            switch (gen)
            {
                case 8: info.def = 13500; break;
                case 21: case 23: case 25: case 26: case 27: case 28: case 30:
                case 33: case 34: case 35: case 36: case 38: info.def = -12000; break;
                case 46: case 47: case 58: info.def = -1; break;
                case 56: info.def = 100; break;
                default: break;
            }
            switch (gen)
            {
                case 14: case 18: case 19: case 20: case 41: case 42: case 43: case 44: case 46:
                case 49: case 53: case 54: case 55: case 57: case 58: case 59: info.nrpnScale = 0; break;
                case 5: case 6: case 7: case 8: case 10: case 11: case 21: case 23: case 25: case 26:
                case 27: case 28: case 30: case 33: case 34: case 35: case 36: case 38: info.nrpnScale = 2; break;
                case 22: case 24: info.nrpnScale = 4; break;
                default: break;
            }
            switch (gen)
            {
                case 0: case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
                case 13: case 15: case 16: case 17: case 21: case 22: case 23: case 24: case 25: case 26:
                case 27: case 28: case 30: case 33: case 34: case 35: case 36: case 38: case 46: case 47:
                case 48: case 58: case 59: info.updateAtStart = true; break;
                default: break;
            }
            return info;
        }

        void fillTables()
        {
            for (int i = 0; i < 1200; ++i)
                centsToHzTable[i] = (float) std::pow (2.0, i / 1200.0);
            for (int i = 0; i < 961; ++i)
                centibelsToAmpTable[i] = (float) std::pow (10.0, i / -200.0);
            for (int i = 0; i < 1441; ++i)
                attenuationToAmpTable[i] = (float) std::pow (10.0, i / -200.0);

            concaveTable[0] = 0.0f;
            concaveTable[127] = 1.0f;
            convexTable[0] = 0.0f;
            convexTable[127] = 1.0f;
            for (int j = 1; j < 127; ++j)
            {
                const double x = -0.20833333333333334 * std::log ((double) (j * j) / 16129.0) / std::log (10.0);
                concaveTable[127 - j] = (float) x;
                convexTable[j] = (float) (1.0 - x);
            }
            for (int i = 0; i < 1002; ++i)
                panTable[i] = (float) std::sin (i * (M_PI / 2.0) / 1001.0);
        }

        float curve (int flags, float v, float range) noexcept
        {
            switch (flags & 15)
            {
                case 0:  return v / range;
                case 1:  return 1.0f - v / range;
                case 2:  return 2.0f * v / range - 1.0f;
                case 3:  return 1.0f - 2.0f * v / range;
                case 4:  return sfConcave (v);
                case 5:  return sfConcave (127.0f - v);
                case 6:  return v > 64 ? sfConcave (2.0f * (v - 64)) : -sfConcave (2.0f * (64 - v));
                case 7:  return v > 64 ? -sfConcave (2.0f * (v - 64)) : sfConcave (2.0f * (64 - v));
                case 8:  return sfConvex (v);
                case 9:  return sfConvex (127.0f - v);
                case 10: return v > 64 ? sfConvex (2.0f * (v - 64)) : -sfConvex (2.0f * (64 - v));
                case 11: return v > 64 ? -sfConvex (2.0f * (v - 64)) : sfConvex (2.0f * (64 - v));
                case 12: return v >= 64 ? 1.0f : 0.0f;
                case 13: return v >= 64 ? 0.0f : 1.0f;
                case 14: return v >= 64 ? 1.0f : -1.0f;
                default: return v >= 64 ? -1.0f : 1.0f;
            }
        }

        /** Reads a source's raw value and range; false when the number names no controller. */
        bool sourceValue (int src, int flags, const SfChannel& channel, const SfVoice& voice, float& value, float& range) noexcept
        {
            range = 127.0f;
            if ((flags & SfModFlag::controller) != 0)
            {
                value = (float) channel.cc[src & 127];
                return true;
            }
            switch (src)
            {
                case SfModSrc::velocity:              value = voice.velocity; return true;
                case SfModSrc::key:                   value = voice.key; return true;
                case SfModSrc::polyPressure:          value = (float) channel.keyPressure; return true;
                case SfModSrc::channelPressure:       value = (float) channel.channelPressure; return true;
                case SfModSrc::pitchWheel:            value = (float) channel.pitchBend; range = 16384.0f; return true;
                case SfModSrc::pitchWheelSensitivity: value = (float) channel.pitchWheelSensitivity; return true;
                default:                              value = 0.0f; return false;
            }
        }
    }

    void sfInitTables()
    {
        static std::once_flag once;
        std::call_once (once, fillTables);
    }

    double sfGenDefault (int gen) noexcept        { return genInfo (gen).def; }
    bool sfGenUpdatesAtStart (int gen) noexcept   { return genInfo (gen).updateAtStart; }

    void sfGenDefaults (SfGenerator* gens) noexcept
    {
        for (int i = 0; i < sfGenCount; ++i)
            gens[i] = SfGenerator { 0, genInfo (i).def, 0.0, 0.0 };
    }

    void sfGenInitFromChannel (SfGenerator* gens, const SfChannel& channel) noexcept
    {
        sfGenDefaults (gens);
        for (int i = 0; i < sfGenCount; ++i)
        {
            gens[i].nrpn = channel.genOffset[i];
            if (channel.genAbsolute[i] != 0)
                gens[i].flags = 2;
        }
    }

    float sfNrpnScale (int gen, int data) noexcept
    {
        const int offset = std::clamp (data - 8192, -8192, 8192);
        return (float) (offset * genInfo (gen).nrpnScale);
    }

    bool sfIsValidZoneGenerator (int gen) noexcept
    {
        if (gen < 0 || gen > 58)
            return false;
        switch (gen)
        {
            case 14: case 18: case 19: case 20: case 42: case 49: case 55: return false;
            default: return true;
        }
    }

    bool sfModIdentical (const SfModulator& a, const SfModulator& b) noexcept
    {
        return a.dest == b.dest && a.src1 == b.src1 && a.src2 == b.src2 && a.flags1 == b.flags1 && a.flags2 == b.flags2;
    }

    void sfModClone (SfModulator& dest, const SfModulator& src) noexcept
    {
        dest.dest = src.dest;
        dest.src1 = src.src1;
        dest.flags1 = src.flags1;
        dest.src2 = src.src2;
        dest.flags2 = src.flags2;
        dest.amount = src.amount;
    }

    bool sfModHasValidSource (const SfModulator& m) noexcept
    {
        if ((m.flags1 & SfModFlag::controller) != 0)
            return true;
        switch (m.src1)
        {
            case 0: case 2: case 3: case 10: case 13: case 14: case 16: return true;
            default: return false;
        }
    }

    float sfModValue (const SfModulator& m, const SfChannel& channel, const SfVoice& voice) noexcept
    {
        // The standard's velocity-to-cutoff default is switched off on purpose.
        if (m.src1 == 2 && m.flags1 == 1 && m.src2 == 2 && m.flags2 == 12 && m.dest == 8)
            return 0.0f;
        if (m.src1 == 0)
            return 0.0f;

        float v = 0.0f, range = 127.0f;
        if (! sourceValue (m.src1, m.flags1, channel, voice, v, range))
            return 0.0f;
        const float p = curve (m.flags1, v, range);
        if (p == 0.0f)
            return 0.0f;

        float q = 1.0f;
        if (m.src2 != 0)
        {
            sourceValue (m.src2, m.flags2, channel, voice, v, range);
            q = curve (m.flags2, v, range);
        }
        return (float) m.amount * p * q;
    }

    //==============================================================================
    float sfCentsToHzExact (float c) noexcept
    {
        if (c < 0.0f)
            return 1.0f;
        if (c < 900.0f)
            return 6.875f * centsToHzTable[(int) (c + 300.0f)];
        if (c < 2100.0f)
            return 13.75f * centsToHzTable[(int) (c - 900.0f)];
        if (c >= 14100.0f)
            return 1.0f;
        float base = 27.5f;
        float start = 2100.0f;
        while (c >= start + 1200.0f)
        {
            start += 1200.0f;
            base *= 2.0f;
        }
        return base * centsToHzTable[std::min (1199, (int) (c - start))];
    }

    float sfCentsToHz (float cents) noexcept           { return sfCentsToHzExact (std::clamp (cents, 1500.0f, 13500.0f)); }

    float sfCentibelsToAmp (float cb) noexcept
    {
        if (cb < 0.0f)
            return 1.0f;
        if (cb >= 961.0f || std::isnan (cb))
            return 0.0f;
        return centibelsToAmpTable[(int) cb];
    }

    float sfAttenuationToAmp (float cb) noexcept
    {
        if (cb < 0.0f)
            return 1.0f;
        if (cb >= 1441.0f || std::isnan (cb))
            return 0.0f;
        return attenuationToAmpTable[(int) cb];
    }

    float sfTimecentsToSeconds (float tc) noexcept     { return std::pow (2.0f, tc / 1200.0f); }

    float sfTimecentsToSecondsDelay (float tc) noexcept
    {
        if (tc <= -32768.0f)
            return 0.0f;
        return std::pow (2.0f, std::clamp (tc, -12000.0f, 5000.0f) / 1200.0f);
    }

    float sfTimecentsToSecondsAttack (float tc) noexcept
    {
        if (tc <= -32768.0f)
            return 0.0f;
        return std::pow (2.0f, std::clamp (tc, -12000.0f, 8000.0f) / 1200.0f);
    }

    float sfTimecentsToSecondsRelease (float tc) noexcept  { return sfTimecentsToSecondsAttack (tc); }
    float sfAbsoluteCentsToHz (float cents) noexcept       { return 8.176f * std::pow (2.0f, cents / 1200.0f); }

    float sfPan (float c, bool left) noexcept
    {
        if (left)
            c = -c;
        if (! (c >= -500.0f))
            return 0.0f;
        if (c > 500.0f)
            return 1.0f;
        return panTable[(int) (c + 500.0f)];
    }

    float sfConcave (float v) noexcept
    {
        if (v < 0.0f)
            return 0.0f;
        if (v > 127.0f)
            return 1.0f;
        return concaveTable[(int) v];
    }

    float sfConvex (float v) noexcept
    {
        if (v < 0.0f)
            return 0.0f;
        if (v > 127.0f)
            return 1.0f;
        return convexTable[(int) v];
    }
}
