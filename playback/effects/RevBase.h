#pragma once

#include "playback/effects/RevDelay.h"
#include "playback/effects/RevSlot.h"
#include "playback/effects/RevSRCvt.h"

namespace pvl
{
    /** The stereo frame of an algorithmic reverb: sample rate, optional oversampling of the core,
        wet/dry/width mix, a pre-delay on the wet or the dry path, and two work slots that carry a
        block through the core. A model derives from it, supplies processReplace() with its
        per-sample core, and scales its delay lengths in setFsFactors().

        The slots are sized before processing (prepareBlockSize); longer blocks run in pieces,
        so processing never allocates.
    */
    class RevBase
    {
    public:
        /** Samples per channel the work slots hold at construction. */
        static constexpr int defaultSlotSize = 1024;

        RevBase();
        virtual ~RevBase();

        virtual void setReverbSampleRate (float rate);
        virtual float getReverbSampleRate() const                   { return reverbRate; }
        virtual void setOversamplingFactor (int newFactor);
        virtual void setOversamplingFactor (int newFactor, int converterType);
        virtual int getOversamplingFactor() const                   { return converter.getFactor(); }
        virtual float getOversamplingFactorF() const                { return (float) converter.getFactor(); }
        virtual float getTotalSampleRate() const                    { return (float) converter.getFactor() * reverbRate; }
        virtual void setSizeFactor (float newSizeFactor);
        virtual float getSizeFactor() const                         { return sizeFactor; }
        virtual float getTotalFactor() const                        { return sizeFactor * (float) converter.getFactor() * reverbRate; }
        virtual void setFsFactors();
        virtual void setTag (int newTag)                            { tag = newTag; }
        virtual int getTag() const                                  { return tag; }
        virtual void setPreDelay (int samples);
        virtual int getPreDelay() const                             { return preDelay; }
        virtual void setPreDelayTime (float ms);
        virtual float getPreDelayTime() const                       { return preDelayTime; }
        virtual int getLatency() const;
        virtual void mute();
        virtual void processReplace (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) = 0;
        virtual void setWet (float dB);
        virtual float getWet() const                                { return wetDb; }
        virtual void setWetLinear (float value);
        virtual float getWetLinear() const                          { return wet; }
        virtual void setDry (float dB);
        virtual float getDry() const                                { return dryDb; }
        virtual void setDryLinear (float value);
        virtual float getDryLinear() const                          { return dry; }
        virtual void setWidth (float newWidth);
        virtual float getWidth() const                              { return width; }
        virtual void setPrimeLengths (bool shouldUsePrimes)         { primeLengths = shouldUsePrimes; }
        virtual bool getPrimeLengths() const                        { return primeLengths; }
        virtual void setMuteOnChange (bool shouldMute)              { muteOnChange = shouldMute; }
        virtual bool getMuteOnChange() const                        { return muteOnChange; }
        virtual void growSlots (int n);
        virtual void freeSlots();
        virtual void updateWet();
        virtual float limitToHalfRate (float hz) const;
        virtual int scaledLength (float length, float factor) const;
        virtual int scaledLength (int length, float factor) const   { return scaledLength ((float) length, factor); }
        virtual int scaledPrimeLength (float length, float factor) const;
        virtual int scaledPrimeLength (int length, float factor) const { return scaledPrimeLength ((float) length, factor); }

        //==============================================================================
        /** Sizes the work slots for blocks of up to n samples at the current factor. Called from the
            owner's prepare step; blocks longer than the slots are processed in pieces. */
        void prepareBlockSize (int n);

        /** The mixing gains, for inspection. */
        float getWet1() const noexcept                              { return wet1; }
        float getWet2() const noexcept                              { return wet2; }

        /** The pre-delay lines, for inspection. */
        const RevDelay& getWetDelay (int channel) const noexcept    { return wetDelay[channel & 1]; }
        const RevDelay& getDryDelay (int channel) const noexcept    { return dryDelay[channel & 1]; }

        int getSlotSize() const noexcept                            { return inputSlot.getSize(); }

    protected:
        /** Runs the block frame (up-conversion, the model's per-sample core through mix(), down-
            conversion) in pieces that fit the slots. */
        template <typename CoreFn>
        void runBlocks (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n, CoreFn&& core)
        {
            const int f = converter.getFactor();
            const int chunk = inputSlot.getSize() / f;

            if (n < 1 || chunk < 1)
                return;

            if (f == 1)
            {
                // No conversion: the core reads each input sample before writing that output
                // sample, so it runs straight on the caller's channels, in place or not.
                runCore (inLeft, inRight, outLeft, outRight, n, core);
                return;
            }

            for (int done = 0; done < n;)
            {
                const int len = std::min (chunk, n - done);
                converter.up (inLeft + done, inRight + done, inputSlot.getLeft(), inputSlot.getRight(), len);
                runCore (inputSlot.getLeft(), inputSlot.getRight(), outputSlot.getLeft(), outputSlot.getRight(), len * f, core);
                converter.down (outputSlot.getLeft(), outputSlot.getRight(), outLeft + done, outRight + done, len);
                done += len;
            }
        }

        template <typename CoreFn>
        void runCore (const float* il, const float* ir, float* ol, float* orr, int m, CoreFn& core) noexcept
        {
            const bool delayed = wetDelay[0].size != 0 || wetDelay[1].size != 0 || dryDelay[0].size != 0 || dryDelay[1].size != 0;

            for (int i = 0; i < m; ++i)
            {
                const float l = il[i], r = ir[i];
                float wl = 0.0f, wr = 0.0f;
                core (l, r, wl, wr);

                if (delayed)
                {
                    mix (wl, wr, l, r, ol[i], orr[i]);
                }
                else
                {
                    ol[i] = revSanitise (wl * wet1 + wr * wet2 + l * dry);
                    orr[i] = revSanitise (wr * wet1 + wl * wet2 + r * dry);
                }
            }
        }

        /** The pre-delay and the wet/dry mix of one sample. */
        void mix (float wetL, float wetR, float dryL, float dryR, float& outL, float& outR) noexcept
        {
            if (wetDelay[0].size != 0) wetL = wetDelay[0].process (wetL);
            if (wetDelay[1].size != 0) wetR = wetDelay[1].process (wetR);
            if (dryDelay[0].size != 0) dryL = dryDelay[0].process (dryL);
            if (dryDelay[1].size != 0) dryR = dryDelay[1].process (dryR);

            outL = revSanitise (wetL * wet1 + wetR * wet2 + dryL * dry);
            outR = revSanitise (wetR * wet1 + wetL * wet2 + dryR * dry);
        }

        int preDelay = 0;
        RevDelay dryDelay[2];
        RevDelay wetDelay[2];
        float reverbRate = 48000.0f;
        float sizeFactor = 1.0f;
        float preDelayTime = 0.0f;
        float wetDb = 0.0f;
        float wet = 1.0f;
        float wet1 = 1.0f;
        float wet2 = 0.0f;
        float dryDb = 0.0f;
        float dry = 1.0f;
        float width = 1.0f;
        RevSRCvt converter;
        RevSlot inputSlot;
        RevSlot outputSlot;
        bool primeLengths = true;
        bool muteOnChange = false;
        int tag = 0;
        int preparedBlockSize = 0;
    };
}
