#include "playback/synth/SynthPluginClasses.h"

#include "playback/graph/InternalPluginFormat.h"
#include "playback/hosting/ChannelGraphPlugin.h"
#include "playback/synth/CountDownSynth.h"
#include "playback/synth/InternalMidiSynth.h"
#include "playback/synth/MetronomeSynth1.h"
#include "playback/synth/MetronomeSynth2.h"
#include "playback/synth/MetronomeSynth3.h"
#include "playback/synth/MetronomeSynth4.h"
#include "playback/synth/MetronomeSynth5.h"
#include "playback/synth/MetronomeSynth6.h"
#include "playback/synth/SFMidiSynth.h"

namespace pvl
{
    namespace
    {
        template <typename RhythmClass>
        void registerRhythm()
        {
            InternalPluginFormat::registerProcessorClass (RhythmClass::identifier, [] (double, bool forCatalogue)
            {
                return std::unique_ptr<juce::AudioPluginInstance> (new RhythmClass (forCatalogue));
            });
        }
    }

    void SynthPluginClasses::registerAll()
    {
        InternalPluginFormat::registerProcessorClass (InternalMidiSynth::identifier, [] (double rate, bool forCatalogue)
        {
            return std::unique_ptr<juce::AudioPluginInstance> (new InternalMidiSynth (rate, forCatalogue));
        });

        InternalPluginFormat::registerProcessorClass (SFMidiSynth::identifier, [] (double, bool)
        {
            return std::unique_ptr<juce::AudioPluginInstance> (new SFMidiSynth());
        });

        InternalPluginFormat::registerProcessorClass (ChannelGraphPlugin::identifier, [] (double, bool)
        {
            return std::unique_ptr<juce::AudioPluginInstance> (new ChannelGraphPlugin());
        });

        registerRhythm<CountDownSynth>();
        registerRhythm<MetronomeSynth1>();
        registerRhythm<MetronomeSynth2>();
        registerRhythm<MetronomeSynth3>();
        registerRhythm<MetronomeSynth4>();
        registerRhythm<MetronomeSynth5>();
        registerRhythm<MetronomeSynth6>();
    }
}
