#pragma once

// The dense MIDI file the synthesizer benchmarks render: 16 channels, about 15,000 note-ons
// with pedalled chords, arpeggios, bass, drums and bent melodies, as events in samples.

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace bench
{
    constexpr int denseFileSampleRate = 44100;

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
        const int64_t beat = denseFileSampleRate / 4;   // 240 bpm quarter notes: a busy piece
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

    int64_t lengthOf (const std::vector<Event>& e)   { return e.back().time + 2 * denseFileSampleRate; }
}
