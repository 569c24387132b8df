#include "playback/synth/soundfont/SoundFontBank.h"

#include "playback/synth/soundfont/SoundBankInput.h"

namespace pvl
{
    bool SoundFontBank::readPresets (juce::InputStream& in, const std::vector<SoundFontSample*>& samples)
    {
        SoundBankInput r (in);
        uint8_t version = 0;
        int32_t count = 0;
        if (! r.readByte (version) || version != 1 || ! r.readInt (count) || count < 1 || count > maxPresets
            || count > r.bytesLeft())
            return false;
        presets.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            auto preset = std::make_shared<SoundFontPreset> (font, *this, i + 1);
            if (! preset->readFromBank (in, samples))
                return false;
            presets.push_back (std::move (preset));
        }
        return true;
    }
}
