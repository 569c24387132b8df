#pragma once

#include "playback/synth/soundfont/ISoundFontManager.h"
#include "playback/synth/soundfont/SoundFont.h"

#include <thread>

namespace pvl
{
    /** The process-wide loader of sound banks and the registry that shares one loaded font among
        every synthesizer that loads the same path.

        One process-wide lock guards the registry, the loader instance with its user count and
        the fonts' registry use counts; loading a font runs under it. Paths are compared as the
        file system does: two paths differing only in letter case are two fonts.

        The loader owns a thread that loads and frees sample points that the rendering thread
        asked for (SoundFont::requestService): the rendering thread itself never loads, frees or
        locks. The thread polls, so a request costs the rendering thread one atomic store.
    */
    class SoundFontManager : public ISoundFontManager
    {
    public:
        /** The loader with one more user, created with the flag on first use. */
        static ISoundFontManager* acquireInstance (uint8_t settingsFlag);

        void release() override;
        ISoundFont* loadSoundFont (const juce::String& path) override;

        /** One registry use of the font less; the last one unregisters it. */
        static void releaseFont (SoundFont& font);
        /** The registry use count of a path, 0 when it is not loaded (for checks). */
        static int getRegistryUseCount (const juce::String& path);

        /** Whether this thread renders audio (marked by a RenderThreadScope). */
        static bool isRenderThread() noexcept;

        /** Marks the current thread as a rendering thread while it lives: sound-bank work that
            would load, free or lock is then handed to the loader thread. */
        class RenderThreadScope
        {
        public:
            RenderThreadScope() noexcept;
            ~RenderThreadScope();

        private:
            bool previous;
            JUCE_DECLARE_NON_COPYABLE (RenderThreadScope)
        };

        /** Runs pending loads and frees at once (for tests and tools); the loader thread runs them too. */
        static void serviceNow();

    private:
        explicit SoundFontManager (uint8_t settingsFlag);
        ~SoundFontManager() override;

        void runLoader();

        uint8_t flag;
        int userCount = 0;
        std::atomic<bool> stopLoader { false };
        std::thread loaderThread;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFontManager)
    };
}
