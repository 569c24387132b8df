#pragma once

#include "playback/synth/soundfont/ISoundFontPreset.h"

#include <atomic>

namespace pvl
{
    /** A loaded sound bank, as the synthesizer sees it. */
    class ISoundFont
    {
    public:
        virtual ~ISoundFont() = default;

        /** Gives back one registry use; the last one unregisters the font. */
        virtual void release() = 0;
        /** The path the font was loaded from (its registry key). */
        virtual juce::String getFileName() const = 0;
        /** The preset of a bank and program, acquired; none when absent. */
        virtual ISoundFontPreset* findPreset (int bank, int program) = 0;

        /** The id the synthesizer gave the font when it joined it. */
        int getFontId() const noexcept        { return fontId.load(); }
        /** Set by the synthesizer. */
        void setFontId (int id) noexcept      { fontId.store (id); }

    private:
        std::atomic<int> fontId { 0 };
    };
}
