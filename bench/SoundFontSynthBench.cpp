// The SoundFont synthesizer against libfluidsynth on one dense file from our own generator:
// 16 channels, about 15,000 note-ons (pedalled chords, arpeggios, bass, bent melodies, 16th
// hi-hats, program changes and RPN tunings), rendered from memory at 44.1 kHz with effects off
// and 4th-order interpolation, at polyphony 256 and 1024 on both, from TimGM6mb.
//
// The same run checks the render path with a trap: malloc, free and pthread_mutex_lock are
// interposed and counted while the render thread renders the whole file, as another thread
// selects programs on a second synthesizer sharing the font. The counters "trapped" must be 0.

#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundFontManager.h"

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
    std::atomic<long> trapped { 0 };
    void* trapCallers[16] = {};

    void noteTrap (void* caller) noexcept
    {
        const long n = trapped.fetch_add (1);
        if (n < 16)
            trapCallers[n] = caller;
    }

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
            noteTrap (__builtin_return_address (0));
        return __libc_malloc (n);
    }

    void free (void* p)
    {
        if (trapArmed && p != nullptr)
            noteTrap (__builtin_return_address (0));
        __libc_free (p);
    }

    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        if (trapArmed)
            noteTrap (__builtin_return_address (0));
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


    template <typename Apply, typename Render>
    void play (const std::vector<Event>& events, Apply&& apply, Render&& render, bool armTrap = false)
    {
        std::vector<float> left (block), right (block);
        trapArmed = armTrap;   // armed once the harness's own buffers exist
        size_t next = 0;
        const int64_t end = lengthOf (events);
        for (int64_t t = 0; t < end; t += block)
        {
            while (next < events.size() && events[next].time < t + block)
                apply (events[next++]);
            render (left.data(), right.data());
        }
        trapArmed = false;
    }

    //==============================================================================
    pvl::SfSynth* makeOurs (int polyphony)
    {
        pvl::SfSynthSettings s;
        s.polyphony = polyphony;
        s.gain = 1.0f;
        auto* synth = pvl::SfSynth::create (s);
        synth->loadSoundFont (soundFontPath);
        for (int ch = 0; ch < 16; ++ch)
            synth->programChange (ch, 0, -1);
        return synth;
    }

    void applyOurs (pvl::SfSynth& s, const Event& e)
    {
        switch (e.type)
        {
            case 0: s.noteOff (e.channel, e.a); break;
            case 1: s.noteOn (e.channel, e.a, e.b); break;
            case 2: s.controlChange (e.channel, e.a, e.b); break;
            case 3: s.programChange (e.channel, e.a, -1); break;
            default: s.pitchBend (e.channel, e.a); break;
        }
    }

    void sfSynth (benchmark::State& state)
    {
        const auto& events = denseFile();
        auto* synth = makeOurs ((int) state.range (0));
        for (auto _ : state)
        {
            synth->allSoundsOff (-1);
            pvl::SoundFontManager::RenderThreadScope renderThread;
            play (events, [&] (const Event& e) { applyOurs (*synth, e); },
                  [&] (float* l, float* r) { synth->writeFloat (block, l, r); });
        }
        state.counters["audio_seconds"] = (double) lengthOf (events) / sampleRate;
        pvl::SfSynth::destroy (synth);
    }

    void fluidSynth (benchmark::State& state)
    {
        const auto& events = denseFile();
        auto* settings = new_fluid_settings();
        fluid_settings_setnum (settings, "synth.sample-rate", sampleRate);
        fluid_settings_setint (settings, "synth.polyphony", (int) state.range (0));
        fluid_settings_setint (settings, "synth.reverb.active", 0);
        fluid_settings_setint (settings, "synth.chorus.active", 0);
        fluid_settings_setint (settings, "synth.cpu-cores", 1);
        fluid_settings_setnum (settings, "synth.gain", 1.0);
        auto* synth = new_fluid_synth (settings);
        fluid_synth_sfload (synth, soundFontPath, 1);
        fluid_synth_set_interp_method (synth, -1, FLUID_INTERP_4THORDER);
        for (auto _ : state)
        {
            fluid_synth_all_sounds_off (synth, -1);
            play (events,
                  [&] (const Event& e)
                  {
                      switch (e.type)
                      {
                          case 0: fluid_synth_noteoff (synth, e.channel, e.a); break;
                          case 1: fluid_synth_noteon (synth, e.channel, e.a, e.b); break;
                          case 2: fluid_synth_cc (synth, e.channel, e.a, e.b); break;
                          case 3: fluid_synth_program_change (synth, e.channel, e.a); break;
                          default: fluid_synth_pitch_bend (synth, e.channel, e.a); break;
                      }
                  },
                  [&] (float* l, float* r) { fluid_synth_write_float (synth, block, l, 0, 1, r, 0, 1); });
        }
        state.counters["audio_seconds"] = (double) lengthOf (events) / sampleRate;
        delete_fluid_synth (synth);
        delete_fluid_settings (settings);
    }

    /** The whole file on a trapped render thread while another thread selects programs on a
        synthesizer that shares the font. */
    void renderThreadTrap (benchmark::State& state)
    {
        const auto& events = denseFile();
        for (auto _ : state)
        {
            auto* rendering = makeOurs (256);
            auto* selecting = makeOurs (256);
            pthread_mutex_t warmUp = PTHREAD_MUTEX_INITIALIZER;
            pthread_mutex_lock (&warmUp);   // resolves the real lock before anything is armed
            pthread_mutex_unlock (&warmUp);
            trapped.store (0);
            std::atomic<bool> done { false };
            std::thread selector ([&]
            {
                for (int i = 0; ! done.load(); ++i)
                    selecting->programChange (i % 16, (i * 37) % 128, -1);
            });
            std::thread renderer ([&]
            {
                pvl::SoundFontManager::RenderThreadScope renderThread;
                play (events, [&] (const Event& e) { applyOurs (*rendering, e); },
                      [&] (float* l, float* r) { rendering->writeFloat (block, l, r); }, true);
            });
            renderer.join();
            done.store (true);
            selector.join();
            state.counters["trapped"] = (double) trapped.load();
            for (long i = 0; i < std::min (trapped.load(), 16L); ++i)
                std::printf ("trapped call from %p\n", trapCallers[i]);
            pvl::SfSynth::destroy (rendering);
            pvl::SfSynth::destroy (selecting);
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

BENCHMARK (sfSynth)->Arg (256)->Arg (1024)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (fluidSynth)->Arg (256)->Arg (1024)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (renderThreadTrap)->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    std::printf ("dense file: %zu note-ons, %.1f s of audio\n", countNoteOns(), (double) lengthOf (denseFile()) / sampleRate);
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
