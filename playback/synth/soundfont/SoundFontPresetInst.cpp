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
        if (! r.readZones (samples, hasGlobal, maxZones, globalZone, zones))
            return false;
        return true;
    }
}
