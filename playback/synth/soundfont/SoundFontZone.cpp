#include "playback/synth/soundfont/SoundFontZone.h"

#include "playback/synth/soundfont/SoundBankInput.h"

#include <cmath>
#include <cstring>

namespace pvl
{
    SoundFontZone::SoundFontZone (const juce::String& zoneName) : name (zoneName)
    {
        sfGenDefaults (gen);
    }

    bool SoundFontZone::readCommonFromBank (juce::InputStream& in)
    {
        SoundBankInput r (in);
        uint8_t version = 0;
        int32_t packedLength = 0;
        if (! r.readByte (version) || version != 1)
            return false;
        if (! r.readInt (keyLow) || ! r.readInt (keyHigh) || ! r.readInt (velocityLow) || ! r.readInt (velocityHigh))
            return false;
        if (! r.readInt (packedLength) || packedLength < 1 || packedLength > 1920 || packedLength > r.bytesLeft())
            return false;

        juce::MemoryBlock packed;
        if (in.readIntoMemoryBlock (packed, packedLength) != (size_t) packedLength)
            return false;
        uint8_t block[1920];
        if (! SoundBankInput::inflateExactly (packed, block, sizeof (block)))
            return false;
        for (int i = 0; i < sfGenCount; ++i)
        {
            const uint8_t* g = block + 32 * i;
            gen[i].flags = g[0];
            std::memcpy (&gen[i].val, g + 8, 8);
            std::memcpy (&gen[i].mod, g + 16, 8);
            std::memcpy (&gen[i].nrpn, g + 24, 8);
            if (! std::isfinite (gen[i].val) || ! std::isfinite (gen[i].mod) || ! std::isfinite (gen[i].nrpn))
                return false;
        }

        int32_t modCount = 0;
        if (! r.readInt (modCount) || modCount < 0 || modCount > maxModulators || (int64_t) modCount * 13 > r.bytesLeft())
            return false;
        mods.clear();
        mods.reserve ((size_t) modCount);
        for (int i = 0; i < modCount; ++i)
        {
            SfModulator m;
            if (! r.readByte (m.dest) || ! r.readByte (m.src1) || ! r.readByte (m.flags1) || ! r.readByte (m.src2)
                || ! r.readByte (m.flags2) || ! r.readDouble (m.amount))
                return false;
            if (! std::isfinite (m.amount))
                return false;
            if (m.dest > 59 || m.src1 > 127 || m.src2 > 127)
                continue;
            mods.push_back (m);
        }
        return true;
    }
}
