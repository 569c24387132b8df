#include "playback/synth/soundfont/SfVoiceMixer.h"

#include <algorithm>
#include <new>

namespace pvl
{
    SfVoiceMixer* SfVoiceMixer::create (int dryPairs, int effectChannels, float rate) noexcept
    {
        auto* m = new (std::nothrow) SfVoiceMixer();
        if (m == nullptr)
            return nullptr;
        try
        {
            m->sampleRate = rate;
            m->bufCount = std::max (1, dryPairs);
            m->fxCount = std::max (2, effectChannels);
            const size_t samples = (size_t) bufBlocks * sfBlockSize;
            m->left.assign ((size_t) m->bufCount, std::vector<float> (samples));
            m->right.assign ((size_t) m->bufCount, std::vector<float> (samples));
            m->fxLeft.assign ((size_t) m->fxCount, std::vector<float> (samples));
            m->fxRight.assign ((size_t) m->fxCount, std::vector<float> (samples));
            m->outputs.assign ((size_t) (2 * m->bufCount + 2), nullptr);
            m->scratch.assign (samples, 0.0f);
        }
        catch (const std::bad_alloc&)
        {
            delete m;
            return nullptr;
        }
        m->reverb = SfReverb::create (rate);
        m->chorus = SfChorus::create (rate);
        if (m->reverb == nullptr || m->chorus == nullptr)
        {
            destroy (m);
            return nullptr;
        }
        return m;
    }

    void SfVoiceMixer::destroy (SfVoiceMixer* m) noexcept
    {
        if (m == nullptr)
            return;
        SfReverb::destroy (m->reverb);
        SfChorus::destroy (m->chorus);
        delete m;
    }

    bool SfVoiceMixer::addVoice (SfRenderVoice* v) noexcept
    {
        if (activeVoices < polyphony)
        {
            for (int i = 0; i < activeVoices; ++i)
                if (voices[(size_t) i] == v)
                    return false;
            voices[(size_t) activeVoices++] = v;
            return true;
        }
        for (int i = 0; i < activeVoices; ++i)
        {
            auto*& entry = voices[(size_t) i];
            if (entry == v)
                return false;
            if (entry->volEnv.section == SfEnvelope::finished)
            {
                if (finishedCount < polyphony)
                    finishedVoices[(size_t) finishedCount++] = entry;
                entry = v;
                return true;
            }
        }
        return false;
    }

    bool SfVoiceMixer::setPolyphony (int n) noexcept
    {
        if (n < activeVoices || n < 0)
            return false;
        try
        {
            voices.resize ((size_t) n, nullptr);
            finishedVoices.resize ((size_t) n, nullptr);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        polyphony = n;
        return true;
    }

    bool SfVoiceMixer::setSampleRate (float rate) noexcept
    {
        auto* newChorus = SfChorus::create (rate);
        if (newChorus == nullptr)
            return false;
        SfChorus::destroy (chorus);
        chorus = newChorus;
        sampleRate = rate;
        if (reverb != nullptr)
            reverb->setSampleRate (rate);
        for (int i = 0; i < activeVoices; ++i)
            voices[(size_t) i]->outputRate = rate;
        return true;
    }

    void SfVoiceMixer::setReverbParams (int flags, float roomSize, float damping, float width, float level) noexcept
    {
        reverb->set (flags, roomSize, damping, width, level);
    }

    void SfVoiceMixer::setChorusParams (int flags, int count, float level, float speed, float depth, int type) noexcept
    {
        chorus->set (flags, count, level, speed, depth, type);
    }

    void SfVoiceMixer::resetReverb() noexcept  { reverb->reset(); }
    void SfVoiceMixer::resetChorus() noexcept  { chorus->reset(); }

    int SfVoiceMixer::render (int blocks) noexcept
    {
        blockCount = std::clamp (blocks, 0, (int) bufBlocks);
        const int samples = blockCount * sfBlockSize;

        for (int i = 0; i < bufCount; ++i)
        {
            std::fill_n (left[(size_t) i].data(), samples, 0.0f);
            std::fill_n (right[(size_t) i].data(), samples, 0.0f);
        }
        for (int i = 0; i < fxCount; ++i)
        {
            std::fill_n (fxLeft[(size_t) i].data(), samples, 0.0f);
            std::fill_n (fxRight[(size_t) i].data(), samples, 0.0f);
        }

        for (int i = 0; i < bufCount; ++i)
        {
            outputs[(size_t) (2 * i)] = left[(size_t) i].data();
            outputs[(size_t) (2 * i + 1)] = right[(size_t) i].data();
        }
        outputs[(size_t) (2 * bufCount)] = withReverb != 0 ? fxLeft[0].data() : nullptr;
        outputs[(size_t) (2 * bufCount + 1)] = withChorus != 0 ? fxLeft[1].data() : nullptr;
        const int outputCount = 2 * bufCount + 2;

        for (int v = 0; v < activeVoices; ++v)
        {
            auto* voice = voices[(size_t) v];
            int total = 0;
            for (int b = 0; b < blockCount; ++b)
            {
                float* block = scratch.data() + b * sfBlockSize;
                const int result = voice->renderBlock (block);
                if (result == -1)
                {
                    std::fill_n (block, sfBlockSize, 0.0f);
                    total += sfBlockSize;
                    continue;
                }
                total += result;
                if (result < sfBlockSize)
                    break;
            }
            voice->mixBuffers (scratch.data(), total, outputs.data(), outputCount);
            if (total < samples && finishedCount < polyphony)
                finishedVoices[(size_t) finishedCount++] = voice;
        }

        for (int b = 0; b < blockCount; ++b)
        {
            const int offset = b * sfBlockSize;
            if (withReverb != 0)
            {
                if (mixEffectsIntoDry != 0)
                    reverb->processMix (fxLeft[0].data() + offset, left[0].data() + offset, right[0].data() + offset);
                else
                    reverb->processReplace (fxLeft[0].data() + offset, fxLeft[0].data() + offset, fxRight[0].data() + offset);
            }
            if (withChorus != 0)
            {
                if (mixEffectsIntoDry != 0)
                    chorus->processMix (fxLeft[1].data() + offset, left[0].data() + offset, right[0].data() + offset);
                else
                    chorus->processReplace (fxLeft[1].data() + offset, fxLeft[1].data() + offset, fxRight[1].data() + offset);
            }
        }

        for (int f = 0; f < finishedCount; ++f)
        {
            auto* voice = finishedVoices[(size_t) f];
            for (int i = 0; i < activeVoices; ++i)
                if (voices[(size_t) i] == voice)
                {
                    voices[(size_t) i] = voices[(size_t) activeVoices - 1];
                    --activeVoices;
                    break;
                }
            if (onVoiceFinished != nullptr)
                onVoiceFinished (callbackData, voice);
        }
        finishedCount = 0;
        return blockCount;
    }
}
