#include "playback/synth/soundfont/SfSynth.h"
#include "support/TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr double rate = 44100.0;
        constexpr double noteSeconds = 0.5;
        constexpr double slotSeconds = 0.9;

        struct OracleNote { int channel, program, key, velocity; };

        /** Single notes one slot apart, each after its program change. */
        juce::MidiMessageSequence makeSequence (const std::vector<OracleNote>& notes)
        {
            juce::MidiMessageSequence seq;
            for (size_t i = 0; i < notes.size(); ++i)
            {
                const auto& n = notes[i];
                const double t = (double) i * slotSeconds;
                if (n.channel != 9)
                    seq.addEvent (juce::MidiMessage::programChange (n.channel + 1, n.program), t);
                seq.addEvent (juce::MidiMessage::noteOn (n.channel + 1, n.key, (juce::uint8) n.velocity), t + 0.05);
                seq.addEvent (juce::MidiMessage::noteOff (n.channel + 1, n.key), t + 0.05 + noteSeconds);
            }
            seq.updateMatchedPairs();
            return seq;
        }

        juce::File writeMidi (const juce::MidiMessageSequence& seconds, const juce::File& file)
        {
            // 960 ticks a quarter at 120 bpm: 1920 ticks a second.
            juce::MidiMessageSequence ticks;
            ticks.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
            for (auto* e : seconds)
            {
                auto m = e->message;
                m.setTimeStamp (std::round (m.getTimeStamp() * 1920.0));
                ticks.addEvent (m);
            }
            juce::MidiFile midi;
            midi.setTicksPerQuarterNote (960);
            midi.addTrack (ticks);
            juce::FileOutputStream out (file);
            out.setPosition (0);
            out.truncate();
            midi.writeTo (out);
            return file;
        }

        std::vector<float> renderOurs (const juce::MidiMessageSequence& seq, const juce::String& sf2, int64_t length)
        {
            SfSynthSettings settings;
            auto* synth = SfSynth::create (settings);
            synth->loadSoundFont (sf2);
            for (int c = 0; c < 16; ++c)
                synth->programChange (c, 0, -1);
            std::vector<float> out ((size_t) length), right (64);
            int next = 0;
            for (int64_t t = 0; t + 64 <= length; t += 64)
            {
                while (next < seq.getNumEvents() && std::round (seq.getEventPointer (next)->message.getTimeStamp() * rate) < (double) (t + 64))
                {
                    const auto& m = seq.getEventPointer (next++)->message;
                    if (m.isProgramChange())
                        synth->programChange (m.getChannel() - 1, m.getProgramChangeNumber(), -1);
                    else if (m.isNoteOn())
                        synth->noteOn (m.getChannel() - 1, m.getNoteNumber(), m.getVelocity());
                    else if (m.isNoteOff())
                        synth->noteOff (m.getChannel() - 1, m.getNoteNumber());
                }
                synth->writeFloat (64, out.data() + t, right.data());
            }
            SfSynth::destroy (synth);
            return out;
        }

        std::vector<float> renderFluid (const juce::File& midi, const juce::String& sf2, int64_t length)
        {
            const auto wav = midi.withFileExtension ("wav");
            juce::ChildProcess fluid;
            if (! fluid.start (juce::StringArray { "fluidsynth", "-n", "-i", "-q", "-F", wav.getFullPathName(), "-r", "44100",
                                                   "-R", "0", "-C", "0", "-o", "synth.midi-bank-select=gm", sf2, midi.getFullPathName() }))
                return {};
            fluid.waitForProcessToFinish (60000);
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (wav), true));
            if (reader == nullptr)
                return {};
            juce::AudioBuffer<float> buffer (2, (int) length);
            buffer.clear();
            reader->read (&buffer, 0, (int) std::min<int64_t> (length, reader->lengthInSamples), 0, true, true);
            return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        }

        int onsetOf (const float* x, int n)
        {
            float peak = 0.0f;
            for (int i = 0; i < n; ++i)
                peak = std::max (peak, std::abs (x[i]));
            for (int i = 0; i < n; ++i)
                if (std::abs (x[i]) >= 0.05f * peak)
                    return i;
            return -1;
        }

        /** The period in samples by normalised autocorrelation with a parabolic peak. */
        double periodOf (const float* x, int n)
        {
            const int minLag = 10, maxLag = 1500;
            std::vector<double> r ((size_t) maxLag + 2);
            for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
            {
                double s = 0, e1 = 0, e2 = 0;
                for (int i = 0; i + lag < n; ++i)
                {
                    s += (double) x[i] * x[i + lag];
                    e1 += (double) x[i] * x[i];
                    e2 += (double) x[i + lag] * x[i + lag];
                }
                r[(size_t) lag] = s / std::sqrt (e1 * e2 + 1e-30);
            }
            int best = -1;
            const double top = *std::max_element (r.begin() + minLag, r.begin() + maxLag);
            for (int lag = minLag; lag <= maxLag; ++lag)   // the first peak near the top, not a multiple
                if (r[(size_t) lag] > 0.9 * top && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
                {
                    best = lag;
                    break;
                }
            if (best < 0)
                return 0.0;
            const double a = r[(size_t) best - 1], b = r[(size_t) best], c = r[(size_t) best + 1];
            const double d = a - 2 * b + c;
            return best + (d != 0.0 ? 0.5 * (a - c) / d : 0.0);
        }
    }

    TEST (FluidSynthRenderOracle, SingleNotesMatchFluidSynthInOnsetPitchAndEnvelope)
    {
        const juce::String sf2 = "/usr/share/sounds/sf2/TimGM6mb.sf2";
        if (! juce::File (sf2).existsAsFile() || juce::File ("/usr/bin/fluidsynth").existsAsFile() == false)
            GTEST_SKIP() << "timgm6mb-soundfont or fluidsynth is not installed";

        std::vector<OracleNote> notes;
        for (int program : { 0, 24, 25, 27, 29, 33, 40, 48, 56, 73, 80, 89 })
            for (int key : { 45, 60, 72 })
                for (int velocity : { 40, 127 })
                    notes.push_back ({ 0, program, key, velocity });
        for (int key : { 36, 38, 42, 46, 49 })
            notes.push_back ({ 9, 0, key, 100 });

        const auto seq = makeSequence (notes);
        const auto slot = (int64_t) (slotSeconds * rate);
        const int64_t length = slot * (int64_t) notes.size();
        const auto midi = writeMidi (seq, test::makeTempFolder ("oracle").getChildFile ("notes.mid"));
        const auto ours = renderOurs (seq, sf2, length);
        auto theirs = renderFluid (midi, sf2, length);
        ASSERT_EQ (theirs.size(), ours.size());

        // FluidSynth's file renderer plays every event a fixed latency late; one offset for the
        // whole file, the median of the onset differences, takes it out.
        std::vector<int> offsets;
        for (size_t n = 0; n < notes.size(); ++n)
            offsets.push_back (onsetOf (theirs.data() + n * (size_t) slot, (int) slot) - onsetOf (ours.data() + n * (size_t) slot, (int) slot));
        std::nth_element (offsets.begin(), offsets.begin() + (long) offsets.size() / 2, offsets.end());
        const int latency = offsets[offsets.size() / 2];
        EXPECT_GE (latency, 0);
        EXPECT_LE (latency, 256);
        theirs.erase (theirs.begin(), theirs.begin() + std::max (0, latency));
        theirs.resize (ours.size(), 0.0f);

        // One gain factor for the whole file, from the 10 ms RMS windows both find loud.
        const int window = (int) (0.010 * rate);
        std::vector<double> rmsOurs, rmsTheirs;
        for (int64_t w = 0; w + window <= length; w += window)
        {
            double a = 0, b = 0;
            for (int i = 0; i < window; ++i)
            {
                a += (double) ours[(size_t) (w + i)] * ours[(size_t) (w + i)];
                b += (double) theirs[(size_t) (w + i)] * theirs[(size_t) (w + i)];
            }
            rmsOurs.push_back (std::sqrt (a / window));
            rmsTheirs.push_back (std::sqrt (b / window));
        }
        const double peakTheirs = *std::max_element (rmsTheirs.begin(), rmsTheirs.end());
        std::vector<double> ratios;
        for (size_t i = 0; i < rmsOurs.size(); ++i)
            if (rmsTheirs[i] > peakTheirs * 0.1 && rmsOurs[i] > 0)
                ratios.push_back (20 * std::log10 (rmsTheirs[i] / rmsOurs[i]));
        ASSERT_FALSE (ratios.empty());
        std::nth_element (ratios.begin(), ratios.begin() + (long) ratios.size() / 2, ratios.end());
        const double gainDb = ratios[ratios.size() / 2];

        // The engine follows FluidSynth closely but not in every detail (attack shapes of slow
        // pads, vibrato phases): most notes must match to the limits, and none may be far off.
        int envelopeMisses = 0, windows = 0, onsetMisses = 0, pitchMisses = 0, pitched = 0;
        for (size_t n = 0; n < notes.size(); ++n)
        {
            const float* a = ours.data() + n * (size_t) slot;
            const float* b = theirs.data() + n * (size_t) slot;
            const int onsetA = onsetOf (a, (int) slot), onsetB = onsetOf (b, (int) slot);
            ASSERT_GE (onsetA, 0) << n;
            ASSERT_GE (onsetB, 0) << n;
            const auto what = "note " + std::to_string (n) + " program " + std::to_string (notes[n].program) + " key " + std::to_string (notes[n].key);
            if (std::abs (onsetA - onsetB) > 0.002 * rate)
                ++onsetMisses;
            EXPECT_NEAR (onsetA, onsetB, 0.010 * rate) << what;

            if (notes[n].channel != 9)
            {
                const int start = onsetB + (int) (0.1 * rate);
                const double pa = periodOf (a + start, 4096), pb = periodOf (b + start, 4096);
                if (pa > 0 && pb > 0)
                {
                    ++pitched;
                    // An autocorrelation may pick the octave below on a weak fundamental: fold it.
                    double cents = 1200.0 * std::log2 (pa / pb);
                    cents -= 1200.0 * std::round (cents / 1200.0);
                    if (std::abs (cents) > 3.0)
                        ++pitchMisses;
                    EXPECT_NEAR (cents, 0.0, 10.0) << what;
                }
            }

            for (int64_t w = (int64_t) n * slot / window; w < (int64_t) (n + 1) * slot / window && w < (int64_t) rmsOurs.size(); ++w)
            {
                if (rmsTheirs[(size_t) w] < peakTheirs * 0.01)   // below -40 dB
                    continue;
                ++windows;
                const double diff = 20 * std::log10 (rmsTheirs[(size_t) w] / std::max (1e-12, rmsOurs[(size_t) w])) - gainDb;
                if (std::abs (diff) > 1.5)
                    ++envelopeMisses;
            }
        }
        std::printf ("oracle: latency %d samples, gain %.2f dB; onsets off by more than 2 ms: %d of %zu; "
                     "pitches off by more than 3 cents: %d of %d; 10 ms windows off by more than 1.5 dB: %d of %d\n",
                     latency, gainDb, onsetMisses, notes.size(), pitchMisses, pitched, envelopeMisses, windows);
        EXPECT_LE (onsetMisses * 10, (int) notes.size());
        EXPECT_LE (pitchMisses * 10, pitched);
        EXPECT_LE (envelopeMisses * 10, windows);
    }
}
