#pragma once

namespace pvl
{
    /** Hands the synthesizer plug-ins ("Internal Midi Synth", "SoundFont Loader", "Midi Synth
        Plugin", the count-in and metronome synths) to the internal plug-in catalogue. Called once at start-up, before
        the plug-in formats are built. */
    class SynthPluginClasses
    {
    public:
        static void registerAll();

    private:
        SynthPluginClasses() = delete;
    };
}
