#include "playback/synth/soundfont/SoundFontPresetInstZone.h"

#include "playback/synth/soundfont/SoundBankInput.h"

namespace pvl
{
    bool SoundFontPresetInstZone::readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples)
    {
        if (! readCommonFromBank (in))
            return false;
        int32_t index = 0;
        if (! SoundBankInput (in).readInt (index))
            return false;
        sample = (index >= 1 && index <= (int) samples.size()) ? samples[(size_t) index - 1] : nullptr;
        return true;
    }
}
