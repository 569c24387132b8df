#pragma once

#include "playback/effects/AmpChannel.h"
#include "playback/effects/AmpComb.h"
#include "playback/effects/AmpGate.h"
#include "playback/effects/AmpInputStage.h"
#include "playback/effects/AmpLowPassCascade.h"
#include "playback/effects/AmpOnePole.h"
#include "playback/effects/AmpToneStack.h"

#include <atomic>

namespace pvl
{
    /** The amplifier simulation behind the "AmpHeadEx" effect: one sample in, one out, in
        double precision, with its non-linear core oversampled (the owning filter sets 4).

        Per input sample: the gain is smoothed, the sample is stuffed into N sub-samples and
        band-limited; each sub-sample is boosted, passes the input stage, the selected channel's
        clipper stages and the tone stack, and is band-limited again; the sub-samples are summed
        back, coloured by a level-dependent comb and freed of DC. The owner applies the volume.

        Owned and driven by FilterAmpHead1 on the audio thread. The setters write plain fields
        that the next sample reads, except setChannel: a channel change clears the whole signal
        state, so it is only requested there and carried out by process() before its next sample.
        prepare(), setSampleRate() and setOversampling() allocate and belong to the owner's
        preparation, not to the audio thread.
    */
    class AmpHead
    {
    public:
        static constexpr int numChannels = AmpChannelPreset::numChannels;
        static constexpr unsigned int minimumOversampling = 2;
        static constexpr unsigned int maximumOversampling = 32;
        static constexpr double minimumSampleRate = 44100.0;
        static constexpr double gainSmoothing = 78.056011071092;
        static constexpr double dcBlockerCorner = 25.212;
        static constexpr double silenceDb = -100.0;

        AmpHead();
        ~AmpHead();

        //==============================================================================
        /** Installs the nine voicings and the start values: channel 0, gain 0.1, controls 0.5,
            bright and boost off, gate off at -72 dB, volume 1. */
        void initialise();

        /** Limits the settings, computes every coefficient and sizes the comb. Allocates. */
        void prepare();

        /** Clears the signal state; settings and the comb's delay content are kept. */
        void reset() noexcept;

        /** Runs one input sample; the result (before the volume) is getOutput(). */
        double process (double x) noexcept;

        double getOutput() const noexcept                   { return output; }

        //==============================================================================
        void setSampleRate (double newRate);
        double getSampleRate() const noexcept               { return sampleRate; }
        void setOversampling (unsigned int newFactor);
        unsigned int getOversampling() const noexcept       { return oversampling; }
        double getOversampledRate() const noexcept          { return oversampledRate; }

        /** Rounds to the nearest channel (halves to even), limited to 0 .. 8; a different channel
            clears the signal state before the next sample. */
        void setChannel (float value) noexcept;
        float getChannel() const noexcept                   { return (float) requestedChannel.load (std::memory_order_relaxed); }

        void setGain (float value) noexcept;
        float getGain() const noexcept                      { return (float) gain; }
        void setBoost (bool on) noexcept                    { boost = on ? 3.0 : 1.0; }
        bool isBoosted() const noexcept                     { return boost > 1.0; }
        void setBright (bool on) noexcept                   { inputStage.setBright (on); }
        bool isBright() const noexcept                      { return inputStage.isBright(); }

        void setBass (float x) noexcept                     { toneStack.setControl (AmpToneStack::bass, x); }
        void setMiddle (float x) noexcept                   { toneStack.setControl (AmpToneStack::middle, x); }
        void setTreble (float x) noexcept                   { toneStack.setControl (AmpToneStack::treble, x); }
        void setPresence (float x) noexcept                 { toneStack.setControl (AmpToneStack::presence, x); }
        void setContour (float x) noexcept                  { toneStack.setControl (AmpToneStack::contour, x); }
        float getBass() const noexcept                      { return (float) toneStack.getBandGain (AmpToneStack::bass); }
        float getMiddle() const noexcept                    { return (float) toneStack.getBandGain (AmpToneStack::middle); }
        float getTreble() const noexcept                    { return (float) toneStack.getBandGain (AmpToneStack::treble); }
        float getPresence() const noexcept                  { return (float) toneStack.getBandGain (AmpToneStack::presence); }
        float getContour() const noexcept                   { return (float) toneStack.getBandGain (AmpToneStack::contour); }

        /** Threshold T in dB; the gate factor becomes 2^(|T| / 6), at least 4. */
        void setGateThreshold (float dB) noexcept           { gate.setThreshold (dB); }
        float getGateThreshold() const noexcept             { return (float) gate.getThreshold(); }
        void disableGate() noexcept                         { gate.setEnabled (false); }

        /** Volume in dB; -100 or below is silence. */
        void setVolumeDb (float dB) noexcept;
        float getVolumeDb() const noexcept;
        double getVolume() const noexcept                   { return volume; }

        //==============================================================================
        double getSmoothedGain() const noexcept             { return smoothedGain; }
        const AmpChannel& getChannelState (int index) const noexcept    { return channels[index]; }
        const AmpGate& getGate() const noexcept             { return gate; }
        const AmpComb& getComb() const noexcept             { return comb; }
        double getFillValue() const noexcept                { return fillValue; }

        /** The stages, for measuring them on their own. */
        AmpInputStage& getInputStage() noexcept             { return inputStage; }
        AmpToneStack& getToneStack() noexcept               { return toneStack; }
        AmpLowPassCascade& getUpsampler (int i) noexcept    { return upsamplers[i & 1]; }
        AmpLowPassCascade& getDownsampler (int i) noexcept  { return downsamplers[i & 1]; }

    private:
        void applyPendingChannel() noexcept;

        double sampleRate = 44100.0;
        unsigned int oversampling = 2;
        double oversampledRate = 88200.0;
        double factor = 2.0, inverseFactor = 0.5;
        double fillValue;
        double work[maximumOversampling] {};
        double output = 0.0;
        AmpOnePole dcBlockers[4];
        int channel = -1;
        std::atomic<int> requestedChannel { -1 };
        std::atomic<bool> channelChangePending { false };
        double gain = 0.01;
        double smoothedGain = 0.01, gainState = 0.01;
        double gainG = 0.5, gainA = 0.5;
        double boost = 1.0;
        double volume = 1.0;
        AmpGate gate;
        AmpLowPassCascade upsamplers[2];
        AmpInputStage inputStage;
        AmpChannel channels[numChannels];
        AmpToneStack toneStack;
        AmpLowPassCascade downsamplers[2];
        AmpComb comb;
    };
}
