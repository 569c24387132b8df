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

    struct Event
    {
        int64_t time;   // samples
        uint8_t type;   // 0 note-off, 1 note-on, 2 controller, 3 program, 4 bend
        uint8_t channel;
        uint16_t a;
        uint16_t b;
    };

    /** The dense file: about 15,000 note-ons over 16 channels. */
    std::vector<Event> makeDenseFile()
    {
        std::vector<Event> e;
        std::mt19937 rng (7);
        const int64_t beat = sampleRate / 4;   // 240 bpm quarter notes: a busy piece
        const int bars = 96;
        auto note = [&] (int64_t t, int ch, int key, int vel, int64_t length)
        {
            e.push_back ({ t, 1, (uint8_t) ch, (uint16_t) key, (uint16_t) vel });
            e.push_back ({ t + length, 0, (uint8_t) ch, (uint16_t) key, 0 });
        };
        for (int ch = 0; ch < 16; ++ch)
        {
            e.push_back ({ 0, 3, (uint8_t) ch, (uint16_t) ((ch * 8 + 1) % 128), 0 });
            // RPN 0 = 12 (bend range) and RPN 3 (tuning program) on every channel.
            for (auto [cc, v] : { std::pair { 101, 0 }, { 100, 0 }, { 6, 12 }, { 100, 3 }, { 6, ch % 4 } })
                e.push_back ({ 0, 2, (uint8_t) ch, (uint16_t) cc, (uint16_t) v });
        }
        for (int bar = 0; bar < bars; ++bar)
        {
            const int64_t t0 = bar * 4 * beat;
            const int root = 48 + (bar * 5) % 12;
            // Pedalled chords on channels 0-3.
            for (int ch = 0; ch < 4; ++ch)
            {
                e.push_back ({ t0, 2, (uint8_t) ch, 64, 127 });
                for (int k : { 0, 4, 7, 12, 16 })
                    note (t0, ch, root + k + 12 * (ch % 2), 70 + ch * 10, beat);
                e.push_back ({ t0 + 4 * beat - 10, 2, (uint8_t) ch, 64, 0 });
            }
            // Arpeggios in 16ths on channels 4-7.
            for (int ch = 4; ch < 8; ++ch)
                for (int s = 0; s < 16; ++s)
                    note (t0 + s * beat / 4, ch, root + 12 + (s * 7 + ch) % 24, 60 + (int) (rng() % 60), beat / 4);
            // Bass on channel 8.
            for (int q = 0; q < 8; ++q)
                note (t0 + q * beat / 2, 8, root - 12 + (q % 2) * 7, 100, beat / 2);
            // 16th hi-hats, open then closed, kick and snare on channel 9.
            for (int s = 0; s < 16; ++s)
            {
                note (t0 + s * beat / 4, 9, s % 8 == 6 ? 46 : 42, 80 + (s % 4 == 0 ? 40 : 0), beat / 4);
                if (s % 4 == 0)
                    note (t0 + s * beat / 4, 9, s % 8 == 0 ? 36 : 38, 110, beat / 4);
            }
            // Bent melodies on channels 10-15, with program changes every eight bars.
            for (int ch = 10; ch < 16; ++ch)
            {
                if (bar % 8 == 0)
                    e.push_back ({ t0, 3, (uint8_t) ch, (uint16_t) ((bar + ch * 11) % 128), 0 });
                for (int q = 0; q < 8; ++q)
                {
                    const int64_t t = t0 + q * beat / 2;
                    note (t, ch, root + 12 + (q * 3 + ch) % 12, 90, beat / 2);
                    for (int b = 0; b < 4; ++b)
                        e.push_back ({ t + b * beat / 8, 4, (uint8_t) ch, (uint16_t) (b % 2 == 0 ? 0 : 16383), 0 });
                }
                e.push_back ({ t0 + 2 * beat, 2, (uint8_t) ch, 7, (uint16_t) (60 + bar % 60) });
                e.push_back ({ t0 + 2 * beat, 2, (uint8_t) ch, 10, (uint16_t) ((bar * 13) % 128) });
                e.push_back ({ t0 + 2 * beat, 2, (uint8_t) ch, 11, (uint16_t) (100 + bar % 27) });
            }
        }
        std::stable_sort (e.begin(), e.end(), [] (const Event& a, const Event& b) { return a.time < b.time; });
        return e;
    }

    const std::vector<Event>& denseFile()
    {
        static const auto file = makeDenseFile();
        return file;
    }

    int64_t lengthOf (const std::vector<Event>& e)   { return e.back().time + 2 * sampleRate; }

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
