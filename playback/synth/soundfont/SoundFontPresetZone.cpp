#include "playback/synth/soundfont/SoundFontPresetZone.h"

#include "playback/synth/soundfont/SoundBankInput.h"

namespace pvl
{
    bool SoundFontPresetZone::readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples)
    {
        if (! readCommonFromBank (in))
            return false;
        SoundBankInput r (in);
        bool hasInstrument = false;
        if (! r.readBool (hasInstrument))
            return false;
        if (! hasInstrument)
            return true;
        juce::String instName;
        if (! r.readString (instName))
            return false;
        instrument = std::make_unique<SoundFontPresetInst> (instName);
        return instrument->readFromBank (in, samples);
    }
}
