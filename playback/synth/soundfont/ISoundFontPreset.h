#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    struct SfSynth;
    class ISoundFont;

    /** A preset of a loaded sound bank, as the synthesizer sees it. */
    class ISoundFontPreset
    {
    public:
        virtual ~ISoundFontPreset() = default;

        /** Gives back one acquisition. */
        virtual void release() = 0;
        /** The preset's name. */
        virtual juce::String getName() const = 0;
        /** The bank the preset lies in. */
        virtual int getBankNumber() const noexcept = 0;
        /** The preset's program number. */
        virtual int getProgramNumber() const noexcept = 0;
        /** Starts one voice per matching zone; −1 when the synthesizer had no voice to give. */
        virtual int noteOn (SfSynth& synth, int channel, int key, int velocity) noexcept = 0;
        /** Told when a channel selects (reason 0) or drops (reason 1) the preset. */
        virtual void notify (int reason, int channel) noexcept = 0;
        /** The font the preset belongs to. */
        virtual ISoundFont& getSoundFont() const noexcept = 0;
    };
}
