#include "playback/synth/soundfont/SoundFontPresetInst.h"

#include "playback/synth/soundfont/SoundBankInput.h"

namespace pvl
{
    bool SoundFontPresetInst::readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples)
    {
        SoundBankInput r (in);
        uint8_t version = 0;
        bool hasGlobal = false;
        if (! r.readByte (version) || version != 1 || ! r.readBool (hasGlobal))
            return false;
        if (hasGlobal)
        {
            juce::String zoneName;
            if (! r.readString (zoneName))
                return false;
            globalZone = std::make_unique<SoundFontPresetInstZone> (zoneName);
            if (! globalZone->readFromBank (in, samples))
                return false;
        }
        int32_t count = 0;
        if (! r.readInt (count) || count < 0 || count > maxZones || count > r.bytesLeft())
            return false;
        zones.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            juce::String zoneName;
            if (! r.readString (zoneName))
                return false;
            auto zone = std::make_unique<SoundFontPresetInstZone> (zoneName);
            if (! zone->readFromBank (in, samples))
                return false;
            zones.push_back (std::move (zone));
        }
        return true;
    }
}
