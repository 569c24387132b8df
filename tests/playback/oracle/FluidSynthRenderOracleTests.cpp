#include "playback/synth/soundfont/SfSynth.h"
#include "dsp/FftImpl.h"
#include "support/TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr double rate = 44100.0;
        const juce::String timGm6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

        /** A MIDI event at a whole millisecond. The file is written at 1 tick = 1 ms, so the
            renderers see the same times: both apply an event at the first 64-sample block whose
            start, in whole milliseconds, has reached it. */
        struct TimedEvent { int ms; juce::MidiMessage message; };

        /** A stretch of steady pitch, and how many cents FluidSynth is expected to lie above us there. */
        struct PitchSpan { int beginMs, endMs; double expectedCents = 0.0; };

        /** A stretch of the file to compare: the note-ons whose onsets are checked, and the
            stretches of steady pitch whose fundamentals are compared. */
        struct OracleCase
        {
            std::string what;
            int startMs = 0, endMs = 0;
            std::vector<int> onsetMs;
            std::vector<PitchSpan> pitchMs;
            int program = -1;
            bool panSweep = false;
            int envelopeUntilMs = -1;   // the envelope is compared up to here (the case's end when -1)
            std::vector<int> panStepsMs;   // the 10 ms windows starting here are not compared
        };

        /** Programs whose envelope differs from FluidSynth's for a traced reason on its side of a
            rule the engine keeps; their onsets and pitches are still compared. */
        struct KnownDifference { int program; const char* reason; };
        const KnownDifference knownDifferences[] = {
            // Zones whose root key minus the sample's pitch correction is a whole cent count:
            // FluidSynth's key pitch lands a hair below it and its cents table takes the cent
            // below, so one layer plays a cent flat and the layers' interference drifts.
            { 4, "layer a cent flat in FluidSynth" },
            { 52, "layer a cent flat in FluidSynth" },
            { 53, "layer a cent flat in FluidSynth" },
            { 60, "layer a cent flat in FluidSynth" },
            // Its bottle layer ends its hold one or two blocks before FluidSynth's: the float
            // envelope reaches the attack's top one step early.
            { 121, "hold ends a block early (float envelope steps)" },
        };

        const char* knownDifference (int program)
        {
            for (const auto& k : knownDifferences)
                if (k.program == program)
                    return k.reason;
            return nullptr;
        }

        struct OracleFile
        {
            std::vector<TimedEvent> events;
            std::vector<OracleCase> cases;
            int lengthMs = 0;

            void add (int ms, const juce::MidiMessage& m)   { events.push_back ({ ms, m }); }
            void controller (int ms, int channel, int cc, int value)
            {
                add (ms, juce::MidiMessage::controllerEvent (channel + 1, cc, value));
            }

            /** One note after its program change, then every sound cut before the next case. */
            void note (int channel, int program, int key, int velocity, int holdMs, int slotMs, bool pitched)
            {
                const int t = lengthMs;
                if (channel != 9)
                    add (t, juce::MidiMessage::programChange (channel + 1, program));
                add (t + 20, juce::MidiMessage::noteOn (channel + 1, key, (juce::uint8) velocity));
                add (t + 20 + holdMs, juce::MidiMessage::noteOff (channel + 1, key));
                OracleCase c;
                c.what = (channel == 9 ? "drum key " + std::to_string (key)
                                       : "program " + std::to_string (program) + " key " + std::to_string (key))
                       + " velocity " + std::to_string (velocity);
                c.startMs = t;
                c.endMs = t + slotMs;
                c.program = channel == 9 ? -1 : program;
                c.onsetMs = { t + 20 };
                if (pitched)
                    c.pitchMs = { { t + 120, t + 20 + holdMs } };
                cases.push_back (c);
                endCase (t + slotMs);
            }

            void endCase (int endMs)
            {
                controller (endMs - 10, 0, 120, 0);
                controller (endMs - 10, 9, 120, 0);
                lengthMs = endMs;
            }
        };

        juce::File writeMidi (const OracleFile& file, const juce::File& where)
        {
            // 500 ticks a quarter at 120 bpm: one tick a millisecond.
            juce::MidiMessageSequence ticks;
            ticks.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
            for (const auto& e : file.events)
            {
                auto m = e.message;
                m.setTimeStamp (e.ms);
                ticks.addEvent (m);
            }
            juce::MidiFile midi;
            midi.setTicksPerQuarterNote (500);
            midi.addTrack (ticks);
            juce::FileOutputStream out (where);
            out.setPosition (0);
            out.truncate();
            midi.writeTo (out);
            return where;
        }

        struct Stereo { std::vector<float> left, right; };

        Stereo renderOurs (const OracleFile& file, const juce::String& sf2, int64_t length)
        {
            SfSynthSettings settings;
            auto* synth = SfSynth::create (settings);
            synth->loadSoundFont (sf2);
            for (int c = 0; c < 16; ++c)
                synth->programChange (c, 0, -1);
            Stereo out { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
            size_t next = 0;
            for (int64_t t = 0; t + 64 <= length; t += 64)
            {
                const auto ms = (int) (t * 1000 / (int64_t) rate);
                for (; next < file.events.size() && file.events[next].ms <= ms; ++next)
                {
                    const auto& m = file.events[next].message;
                    const int ch = m.getChannel() - 1;
                    if (m.isProgramChange())
                        synth->programChange (ch, m.getProgramChangeNumber(), -1);
                    else if (m.isNoteOn())
                        synth->noteOn (ch, m.getNoteNumber(), m.getVelocity());
                    else if (m.isNoteOff())
                        synth->noteOff (ch, m.getNoteNumber());
                    else if (m.isController())
                        synth->controlChange (ch, m.getControllerNumber(), m.getControllerValue());
                    else if (m.isPitchWheel())
                        synth->pitchBend (ch, m.getPitchWheelValue());
                }
                synth->writeFloat (64, out.left.data() + t, out.right.data() + t);
            }
            SfSynth::destroy (synth);
            return out;
        }

        Stereo renderFluid (const juce::File& midi, const juce::String& sf2, int64_t length)
        {
            const auto wav = midi.withFileExtension ("wav");
            juce::ChildProcess fluid;
            if (! fluid.start (juce::StringArray { "fluidsynth", "-n", "-i", "-q", "-F", wav.getFullPathName(), "-r", "44100",
                                                   "-O", "float", "-R", "0", "-C", "0", "-o", "synth.midi-bank-select=gm", sf2, midi.getFullPathName() }))
                return {};
            fluid.readAllProcessOutput();   // drains the pipe, so that its messages cannot block it
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (wav), true));
            if (reader == nullptr)
                return {};
            juce::AudioBuffer<float> buffer (2, (int) length);
            buffer.clear();
            reader->read (&buffer, 0, (int) std::min<int64_t> (length, reader->lengthInSamples), 0, true, true);
            return { std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + length),
                     std::vector<float> (buffer.getReadPointer (1), buffer.getReadPointer (1) + length) };
        }

        float peakOf (const Stereo& x, int64_t from, int64_t to)
        {
            float peak = 0.0f;
            for (auto i = from; i < to; ++i)
                peak = std::max ({ peak, std::abs (x.left[(size_t) i]), std::abs (x.right[(size_t) i]) });
            return peak;
        }

        /** The first sample from `from` on where the 1 ms RMS of both channels (the window
            ending there) reaches the level, -1 if it never does. */
        int64_t firstAbove (const Stereo& x, int64_t from, int64_t to, float level)
        {
            constexpr int window = 44;
            double sum = 0;
            const double target = (double) level * level * window;
            for (auto i = from; i < to; ++i)
            {
                const auto sq = [&] (int64_t k) { return 0.5 * ((double) x.left[(size_t) k] * x.left[(size_t) k] + (double) x.right[(size_t) k] * x.right[(size_t) k]); };
                sum += sq (i);
                if (i - from >= window)
                    sum -= sq (i - window);
                if (sum >= target)
                    return i;
            }
            return -1;
        }

        /** Where the 1 ms RMS first reaches 5 % of the stretch's peak. */
        int64_t onsetOf (const Stereo& x, int64_t from, int64_t to)
        {
            const float peak = peakOf (x, from, to);
            return peak > 0.0f ? firstAbove (x, from, to, 0.05f * peak) : -1;
        }

        /** The period in samples: the first normalised autocorrelation peak near the top, refined
            by a parabola; 0 when no peak reaches 0.9, the signal having no steady pitch. The
            correlation runs through the FFT. */
        double periodOf (const float* x, int n)
        {
            constexpr int minLag = 10, maxLag = 1500, size = 16384;
            n = std::min (n, size - maxLag - 2);
            static cmn::FftImpl fft;
            fft.init (size);
            std::vector<float> in (size, 0.0f), re (size / 2 + 1), im (size / 2 + 1), corr (size);
            std::copy (x, x + n, in.begin());
            fft.fft (in.data(), re.data(), im.data());
            for (size_t k = 0; k < re.size(); ++k)
            {
                re[k] = re[k] * re[k] + im[k] * im[k];
                im[k] = 0.0f;
            }
            fft.ifft (re.data(), im.data(), corr.data(), true);
            std::vector<double> energy ((size_t) n + 1, 0.0);
            for (int i = 0; i < n; ++i)
                energy[(size_t) i + 1] = energy[(size_t) i] + (double) x[i] * x[i];
            std::vector<double> r ((size_t) maxLag + 2, 0.0);
            for (int lag = minLag - 1; lag <= maxLag + 1 && lag < n; ++lag)
            {
                // Both stretches must carry sound, or the rounding noise of the transform would
                // be divided by next to nothing.
                const double e1 = energy[(size_t) (n - lag)], e2 = energy[(size_t) n] - energy[(size_t) lag];
                const double floor = 1e-3 * energy[(size_t) n];
                r[(size_t) lag] = e1 > floor && e2 > floor ? corr[(size_t) lag] / std::sqrt (e1 * e2) : 0.0;
            }
            const double top = *std::max_element (r.begin() + minLag, r.begin() + maxLag);
            if (top < 0.9)
                return 0.0;
            for (int lag = minLag; lag <= maxLag; ++lag)   // the first peak near the top, not a multiple
                if (r[(size_t) lag] > 0.9 * top && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
                {
                    const double a = r[(size_t) lag - 1], b = r[(size_t) lag], c = r[(size_t) lag + 1];
                    const double d = a - 2 * b + c;
                    return lag + (d != 0.0 ? 0.5 * (a - c) / d : 0.0);
                }
            return 0.0;
        }

        std::vector<double> rmsWindows (const std::vector<float>& x, int window)
        {
            std::vector<double> out;
            for (size_t w = 0; w + (size_t) window <= x.size(); w += (size_t) window)
            {
                double s = 0;
                for (int i = 0; i < window; ++i)
                    s += (double) x[w + (size_t) i] * x[w + (size_t) i];
                out.push_back (std::sqrt (s / window));
            }
            return out;
        }

        /** Renders the file here and by FluidSynth and compares every case: each onset within
            2 ms, each steady pitch within 3 cents, each 10 ms RMS window of both channels within
            1.5 dB wherever FluidSynth's is above -40 dB, after one gain factor for the whole file.
            Returns the cases that miss, with what they miss. */
        std::vector<std::string> compareWithFluidSynth (const OracleFile& file, const juce::String& name)
        {
            const auto length = (int64_t) (file.lengthMs * rate / 1000.0) / 64 * 64;
            const auto midi = writeMidi (file, test::makeTempFolder ("oracle").getChildFile (name + ".mid"));
            const auto ours = renderOurs (file, timGm6mb, length);
            auto theirs = renderFluid (midi, timGm6mb, length);
            if (theirs.left.size() != ours.left.size())
                return { "FluidSynth rendered nothing" };

            const auto sampleOf = [] (int ms) { return (int64_t) std::ceil (ms * rate / 1000.0 / 64.0) * 64; };

            // FluidSynth's file renderer plays every event a fixed latency late; one offset for
            // the whole file, the median of the onset differences, takes it out.
            std::vector<int64_t> offsets;
            for (const auto& c : file.cases)
                for (int ms : c.onsetMs)
                {
                    const auto from = sampleOf (ms), to = std::min (length, sampleOf (c.endMs) - 512);
                    offsets.push_back (onsetOf (theirs, from, to) - onsetOf (ours, from, to));
                }
            std::nth_element (offsets.begin(), offsets.begin() + (long) offsets.size() / 2, offsets.end());
            const auto latency = offsets[offsets.size() / 2];
            if (latency < 0 || latency > 256)
                return { "FluidSynth's latency is " + std::to_string (latency) + " samples" };
            for (auto* ch : { &theirs.left, &theirs.right })
            {
                ch->erase (ch->begin(), ch->begin() + latency);
                ch->resize ((size_t) length, 0.0f);
            }

            // One gain factor for the whole file, from the windows FluidSynth renders loud.
            const int window = (int) (0.010 * rate);
            const std::vector<double> rmsOurs[2] = { rmsWindows (ours.left, window), rmsWindows (ours.right, window) };
            const std::vector<double> rmsTheirs[2] = { rmsWindows (theirs.left, window), rmsWindows (theirs.right, window) };
            double peak = 0;
            for (auto& ch : rmsTheirs)
                peak = std::max (peak, *std::max_element (ch.begin(), ch.end()));
            std::vector<double> ratios;
            for (int ch = 0; ch < 2; ++ch)
                for (size_t i = 0; i < rmsOurs[ch].size(); ++i)
                    if (rmsTheirs[ch][i] > peak * 0.1 && rmsOurs[ch][i] > 0)
                        ratios.push_back (20 * std::log10 (rmsTheirs[ch][i] / rmsOurs[ch][i]));
            if (ratios.empty())
                return { "nothing loud to compare" };
            std::nth_element (ratios.begin(), ratios.begin() + (long) ratios.size() / 2, ratios.end());
            const double gainDb = ratios[ratios.size() / 2];

            std::vector<std::string> misses;
            for (const auto& c : file.cases)
            {
                juce::String miss;
                const auto gain = (float) std::pow (10.0, gainDb / 20.0);
                for (int ms : c.onsetMs)
                {
                    // Both onsets at one level: 5 % of this note's peak here, FluidSynth's scaled by the gain.
                    const auto from = sampleOf (ms), to = std::min (length, sampleOf (c.endMs) - 512);
                    const float level = 0.05f * peakOf (ours, from, to);
                    const auto a = level > 0.0f ? firstAbove (ours, from, to, level) : -1;
                    const auto b = level > 0.0f ? firstAbove (theirs, from, to, level * gain) : -1;
                    if (a < 0 || b < 0 || std::abs (a - b) > 0.002 * rate)
                        miss << " onset at " << ms << " ms: " << (int) a << " vs " << (int) b << ";";
                }
                for (auto [begin, end, expected] : c.pitchMs)
                {
                    const auto from = sampleOf (begin);
                    const int n = (int) std::min<int64_t> (sampleOf (end) - from, 8192);
                    double energy = 0;
                    for (int i = 0; i < n; ++i)
                        energy += (double) theirs.left[(size_t) (from + i)] * theirs.left[(size_t) (from + i)];
                    if (std::sqrt (energy / n) < peak * 0.01)
                        continue;   // below -40 dB: the note has ended
                    const double pa = periodOf (ours.left.data() + from, n), pb = periodOf (theirs.left.data() + from, n);
                    if (pa <= 0 || pb <= 0)
                        continue;   // no steady pitch in either
                    // An autocorrelation may pick the octave below on a weak fundamental: fold it.
                    double cents = 1200.0 * std::log2 (pa / pb) - expected;
                    cents -= 1200.0 * std::round (cents / 1200.0);
                    if (std::abs (cents) > 3.0)
                        miss << " pitch at " << begin << " ms off by " << juce::String (cents, 1) << " cents;";
                }
                int bad = 0, worstAt = -1;
                double worst = 0;
                // The windows up to the cut that ends the case.
                const int envelopeEnd = c.envelopeUntilMs >= 0 ? c.envelopeUntilMs : c.endMs - 10;
                for (int ch = 0; ch < 2; ++ch)
                    for (auto w = sampleOf (c.startMs) / window; (w + 1) * window <= sampleOf (envelopeEnd) && w < (int64_t) rmsOurs[ch].size(); ++w)
                    {
                        if (rmsTheirs[ch][(size_t) w] < peak * 0.01)   // below -40 dB
                            continue;
                        // The far side of a hard pan: FluidSynth scales the pan controller by 128
                        // where the engine scales it by 127, so that 127 is fully to one side here.
                        if (c.panSweep && (rmsTheirs[ch][(size_t) w] < 0.1 * rmsTheirs[1 - ch][(size_t) w]
                                            || rmsOurs[ch][(size_t) w] < 0.1 * rmsOurs[1 - ch][(size_t) w]))
                            continue;
                        // The window in which a pan change lands: FluidSynth moves the pan about a
                        // block later than the engine, which moves it at the event's block.
                        const auto wMs = (int) std::llround ((double) w * window * 1000.0 / rate);
                        if (std::find (c.panStepsMs.begin(), c.panStepsMs.end(), wMs) != c.panStepsMs.end())
                            continue;
                        const double diff = 20 * std::log10 (rmsTheirs[ch][(size_t) w] / std::max (1e-12, rmsOurs[ch][(size_t) w])) - gainDb;
                        if (std::abs (diff) > 1.5)
                            ++bad;
                        if (std::abs (diff) > std::abs (worst))
                        {
                            worst = diff;
                            worstAt = (int) (w * window * 1000 / (int64_t) rate) - c.startMs;
                        }
                    }
                if (bad > 0 && knownDifference (c.program) != nullptr)
                    std::printf ("%s: %d windows off by more than 1.5 dB, worst %.1f dB (%s)\n", c.what.c_str(), bad, worst,
                                 knownDifference (c.program));
                else if (bad > 0)
                    miss << " " << bad << " windows off by more than 1.5 dB, worst " << juce::String (worst, 1)
                         << " dB at " << worstAt << " ms;";
                if (miss.isNotEmpty())
                    misses.push_back (c.what + ":" + miss.toStdString());
            }
            return misses;
        }

        bool oracleAvailable()
        {
            return juce::File (timGm6mb).existsAsFile() && juce::File ("/usr/bin/fluidsynth").existsAsFile();
        }

        std::string joined (const std::vector<std::string>& lines)
        {
            std::string s;
            for (const auto& l : lines)
                s += "\n  " + l;
            return s;
        }

        /** Every program of bank 0 in [first, last) at three keys, velocities 40 and 127. */
        OracleFile programNotes (int first, int last)
        {
            OracleFile f;
            for (int program = first; program < last; ++program)
                for (int key : { 45, 60, 72 })
                    for (int velocity : { 40, 127 })
                        f.note (0, program, key, velocity, 300, 560, true);
            return f;
        }
    }

    class FluidSynthRenderOracle : public ::testing::TestWithParam<int> {};

    TEST_P (FluidSynthRenderOracle, ProgramNotesMatchInOnsetPitchAndEnvelope)
    {
        if (! oracleAvailable())
            GTEST_SKIP() << "timgm6mb-soundfont or fluidsynth is not installed";
        const int first = GetParam();
        const auto misses = compareWithFluidSynth (programNotes (first, first + 32), "programs" + juce::String (first));
        EXPECT_TRUE (misses.empty()) << misses.size() << " cases miss:" << joined (misses);
    }

    INSTANTIATE_TEST_SUITE_P (Bank0, FluidSynthRenderOracle, ::testing::Values (0, 32, 64, 96));

    TEST (FluidSynthRenderOracleControllers, DrumsPedalsBendsAndSweepsMatch)
    {
        if (! oracleAvailable())
            GTEST_SKIP() << "timgm6mb-soundfont or fluidsynth is not installed";
        OracleFile f;
        for (int key = 35; key <= 81; ++key)
            f.note (9, 0, key, 100, 200, 450, false);

        // Open hi-hat, then the closed one cuts it.
        {
            const int t = f.lengthMs;
            f.add (t + 20, juce::MidiMessage::noteOn (10, 46, (juce::uint8) 110));
            f.add (t + 170, juce::MidiMessage::noteOn (10, 42, (juce::uint8) 110));
            f.add (t + 400, juce::MidiMessage::noteOff (10, 46));
            f.add (t + 400, juce::MidiMessage::noteOff (10, 42));
            f.cases.push_back ({ "open then closed hi-hat", t, t + 600, { t + 20, t + 170 }, {} });
            f.endCase (t + 600);
        }
        // The sustain pedal holds a released note; the sostenuto pedal only the notes down when pressed.
        for (int program : { 0, 16 })
        {
            const int t = f.lengthMs;
            f.add (t, juce::MidiMessage::programChange (1, program));
            f.add (t + 20, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            f.controller (t + 100, 0, 64, 127);
            f.add (t + 200, juce::MidiMessage::noteOff (1, 60));
            f.controller (t + 700, 0, 64, 0);
            f.cases.push_back ({ "sustain, program " + std::to_string (program), t, t + 1100, { t + 20 }, { { t + 300, t + 650 } }, program });
            f.endCase (t + 1100);

            const int u = f.lengthMs;
            f.add (u + 20, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            f.controller (u + 100, 0, 66, 127);
            f.add (u + 150, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100));
            f.add (u + 250, juce::MidiMessage::noteOff (1, 60));
            f.add (u + 250, juce::MidiMessage::noteOff (1, 67));
            f.controller (u + 700, 0, 66, 0);
            f.cases.push_back ({ "sostenuto, program " + std::to_string (program), u, u + 1100, { u + 20 }, { { u + 400, u + 650 } }, program });
            f.endCase (u + 1100);
        }
        // Bend range 12 semitones, then full bends up and down.
        for (int program : { 16, 48, 56 })
        {
            const int t = f.lengthMs;
            f.add (t, juce::MidiMessage::programChange (1, program));
            for (auto [cc, v] : { std::pair { 101, 0 }, { 100, 0 }, { 6, 12 }, { 38, 0 }, { 101, 127 }, { 100, 127 } })
                f.controller (t, 0, cc, v);
            f.add (t + 20, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
            f.add (t + 300, juce::MidiMessage::pitchWheel (1, 16383));
            f.add (t + 600, juce::MidiMessage::pitchWheel (1, 0));
            f.add (t + 900, juce::MidiMessage::pitchWheel (1, 8192));
            f.add (t + 1100, juce::MidiMessage::noteOff (1, 57));
            // The engine reads the bend range as semitones over 127 (12/127 of the wheel modulator's
            // 12700 cents), FluidSynth over 128: its full bends are 9.4 cents narrower.
            // The envelopes are compared up to the first bend: bent, the two play their samples
            // at those different speeds.
            const double up = 12700.0 * 12.0 * (2.0 * 16383.0 / 16384.0 - 1.0), down = -12700.0 * 12.0;
            f.cases.push_back ({ "bends, program " + std::to_string (program), t, t + 1400, { t + 20 },
                                 { { t + 120, t + 300, 0.0 }, { t + 400, t + 600, up / 128.0 - up / 127.0 },
                                   { t + 700, t + 900, down / 128.0 - down / 127.0 } }, program, false, t + 300 });
            f.endCase (t + 1400);
        }
        // Volume, pan and expression swept over a held note.
        for (int cc : { 7, 10, 11 })
        {
            const int t = f.lengthMs;
            f.add (t, juce::MidiMessage::programChange (1, 16));
            f.add (t + 20, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            for (int step = 0; step <= 32; ++step)
                f.controller (t + 100 + 30 * step, 0, cc, std::min (127, (cc == 10 ? step : 32 - step) * 4));
            f.add (t + 1150, juce::MidiMessage::noteOff (1, 60));
            f.controller (t + 1160, 0, cc, cc == 10 ? 64 : 127);
            f.cases.push_back ({ "CC " + std::to_string (cc) + " sweep", t, t + 1300, { t + 20 }, {}, 16, cc == 10 });
            if (cc == 10)
                for (int step = 0; step <= 32; ++step)
                    f.cases.back().panStepsMs.push_back (t + 100 + 30 * step);
            f.endCase (t + 1300);
        }
        const auto misses = compareWithFluidSynth (f, "controllers");
        EXPECT_TRUE (misses.empty()) << misses.size() << " cases miss:" << joined (misses);
    }
}
