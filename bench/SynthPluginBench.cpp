// 16 "Internal Midi Synth" plug-ins, one per MIDI channel, against one libfluidsynth at polyphony
// 1024 (neither steals) on the dense file of SoundFontSynthBench (the same generator): 16
// channels, about 15,000 note-ons, rendered from memory at 44.1 kHz in 64-sample blocks with
// effects off, TimGM6mb for fluidsynth and the built-in bank (converted from it) for ours.
//
// The same run traps the plug-ins' render path: malloc, free and pthread_mutex_lock are
// interposed and counted on the render thread while the whole file renders and another thread
// selects programs, reloads a "SoundFont Loader" state and sets gains. JUCE's keyboard state
// takes its own lock once per plug-in and block; "locks_beyond_keyboard" and "allocations" must
// be 0.

#include "playback/synth/InternalMidiSynth.h"
#include "playback/synth/SFMidiSynth.h"
#include "playback/synth/soundfont/SFSynthChannel.h"

#include "bench/BenchMain.h"

#include "bench/DenseMidiFile.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <pthread.h>

#include <atomic>
#include <random>
#include <thread>

//==============================================================================
namespace
{
    thread_local bool trapArmed = false;
    std::atomic<long> allocations { 0 }, locks { 0 };

    using MutexLock = int (*) (pthread_mutex_t*);
    MutexLock realMutexLock = nullptr;
}

extern "C"
{
    extern void* __libc_malloc (size_t);
    extern void __libc_free (void*);

    void* malloc (size_t n)
    {
        if (trapArmed)
            allocations.fetch_add (1);
        return __libc_malloc (n);
    }

    void free (void* p)
    {
        if (trapArmed && p != nullptr)
            allocations.fetch_add (1);
        __libc_free (p);
    }

    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        if (trapArmed)
            locks.fetch_add (1);
        if (realMutexLock == nullptr)
            realMutexLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        return realMutexLock (m);
    }
}

namespace
{
    const char* const soundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    constexpr int sampleRate = 44100;
    constexpr int block = 64;

    using bench::Event;
    using bench::denseFile;
    using bench::lengthOf;


    juce::MidiMessage toMessage (const Event& e)
    {
        const int ch = e.channel + 1;
        switch (e.type)
        {
            case 0:  return juce::MidiMessage::noteOff (ch, e.a);
            case 1:  return juce::MidiMessage::noteOn (ch, e.a, (juce::uint8) e.b);
            case 2:  return juce::MidiMessage::controllerEvent (ch, e.a, e.b);
            case 3:  return juce::MidiMessage::programChange (ch, e.a);
            default: return juce::MidiMessage::pitchWheel (ch, e.a);
        }
    }

    /** The 16 plug-ins, each fed its channel's events at their sample positions. */
    struct Plugins
    {
        Plugins()
        {
            for (int ch = 0; ch < 16; ++ch)
            {
                synths.push_back (std::make_unique<pvl::InternalMidiSynth> ((double) sampleRate));
                synths.back()->setPlayConfigDetails (0, 2, sampleRate, block);
                synths.back()->prepareToPlay (sampleRate, block);
                synths.back()->setCurrentProgram (ch == 9 ? 0 : 1);
                midi[(size_t) ch].ensureSize (8192);
            }
            buffer.setSize (2, block);
        }

        void play (const std::vector<Event>& events, bool armTrap, std::atomic<long>* blocks = nullptr)
        {
            size_t next = 0;
            const int64_t end = lengthOf (events);
            trapArmed = armTrap;
            for (int64_t t = 0; t < end; t += block)
            {
                for (auto& m : midi)
                    m.clear();
                while (next < events.size() && events[next].time < t + block)
                {
                    const auto& e = events[next++];
                    midi[e.channel].addEvent (toMessage (e), (int) juce::jmax<int64_t> (0, e.time - t));
                }
                for (size_t ch = 0; ch < 16; ++ch)
                    synths[ch]->processBlock (buffer, midi[ch]);
                if (blocks != nullptr)
                    blocks->fetch_add (1);
            }
            trapArmed = false;
        }

        std::vector<std::unique_ptr<pvl::InternalMidiSynth>> synths;
        std::array<juce::MidiBuffer, 16> midi;
        juce::AudioBuffer<float> buffer;
    };

    void internalMidiSynths (benchmark::State& state)
    {
        const auto& events = denseFile();
        Plugins plugins;
        for (auto _ : state)
            plugins.play (events, false);
        state.counters["audio_seconds"] = (double) lengthOf (events) / sampleRate;
    }

    void fluidSynth (benchmark::State& state)
    {
        const auto& events = denseFile();
        auto* settings = new_fluid_settings();
        fluid_settings_setnum (settings, "synth.sample-rate", sampleRate);
        fluid_settings_setint (settings, "synth.polyphony", 1024);
        fluid_settings_setint (settings, "synth.reverb.active", 0);
        fluid_settings_setint (settings, "synth.chorus.active", 0);
        fluid_settings_setint (settings, "synth.cpu-cores", 1);
        auto* synth = new_fluid_synth (settings);
        fluid_synth_sfload (synth, soundFontPath, 1);
        std::vector<float> left (block), right (block);
        for (auto _ : state)
        {
            fluid_synth_all_sounds_off (synth, -1);
            size_t next = 0;
            for (int64_t t = 0; t < lengthOf (events); t += block)
            {
                while (next < events.size() && events[next].time < t + block)
                {
                    const auto& e = events[next++];
                    switch (e.type)
                    {
                        case 0: fluid_synth_noteoff (synth, e.channel, e.a); break;
                        case 1: fluid_synth_noteon (synth, e.channel, e.a, e.b); break;
                        case 2: fluid_synth_cc (synth, e.channel, e.a, e.b); break;
                        case 3: fluid_synth_program_change (synth, e.channel, e.a); break;
                        default: fluid_synth_pitch_bend (synth, e.channel, e.a); break;
                    }
                }
                fluid_synth_write_float (synth, block, left.data(), 0, 1, right.data(), 0, 1);
            }
        }
        state.counters["audio_seconds"] = (double) lengthOf (events) / sampleRate;
        delete_fluid_synth (synth);
        delete_fluid_settings (settings);
    }

    /** The whole file on a trapped render thread while the message side changes programs,
        reloads a SoundFont Loader's state and sets gains. */
    void renderThreadTrap (benchmark::State& state)
    {
        const auto& events = denseFile();
        for (auto _ : state)
        {
            Plugins plugins;
            pvl::SFMidiSynth loader;
            loader.loadSoundFont (juce::File (soundFontPath));
            juce::MemoryBlock loaderState;
            loader.getStateInformation (loaderState);
            plugins.play (events, false);   // warm-up: every buffer at its size

            pthread_mutex_t warmUp = PTHREAD_MUTEX_INITIALIZER;
            pthread_mutex_lock (&warmUp);
            pthread_mutex_unlock (&warmUp);
            allocations.store (0);
            locks.store (0);
            std::atomic<long> blocks { 0 };
            std::atomic<bool> done { false };
            std::thread renderer ([&] { plugins.play (events, true, &blocks); done.store (true); });
            for (int i = 0; ! done.load(); ++i)
            {
                plugins.synths[(size_t) (i % 16)]->setCurrentProgram (1 + (i * 37) % 128);
                plugins.synths[(size_t) ((i + 5) % 16)]->getChannel()->setGain (3.0f + (float) (i % 3));
                if (i % 50 == 0)
                    loader.setStateInformation (loaderState.getData(), (int) loaderState.getSize());
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            renderer.join();
            state.counters["allocations"] = (double) allocations.load();
            state.counters["locks_beyond_keyboard"] = (double) (locks.load() - 16 * blocks.load());
        }
    }

    size_t countNoteOns()
    {
        size_t n = 0;
        for (auto& e : denseFile())
            n += e.type == 1 ? 1 : 0;
        return n;
    }
}

BENCHMARK (internalMidiSynths)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (fluidSynth)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (renderThreadTrap)->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::printf ("dense file: %zu note-ons, %.1f s of audio\n", countNoteOns(), (double) lengthOf (denseFile()) / sampleRate);
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
