#pragma once

#include "playback/synth/soundfont/ISoundFont.h"

namespace pvl
{
    /** The process-wide loader of sound banks, as the synthesizer sees it. */
    class ISoundFontManager
    {
    public:
        virtual ~ISoundFontManager() = default;

        /** Gives back one use; the last one deletes the loader. */
        virtual void release() = 0;
        /** The font of a path, loaded on first use and shared afterwards; none when neither
            the built-in format nor SoundFont 2 reads it. */
        virtual ISoundFont* loadSoundFont (const juce::String& path) = 0;
    };
}
