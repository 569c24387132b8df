#include "playback/effects/IRAgent.h"
#include "playback/effects/FilterConvolver.h"
#include "playback/effects/IRCalculation.h"

#include <cstring>

namespace pvl
{
    IRAgent::IRAgent (FilterConvolver& o, juce::int64 in, juce::int64 out)
        : owner (o), inputChannel (in), outputChannel (out),
          lowCut (cmn::HighPass, 0.0f, 1.0f), highCut (cmn::LowPass, 20000.0f, 1.0f)
    {
    }

    IRAgent::~IRAgent()
    {
        clear();
    }

    void IRAgent::prepare()
    {
        const float rate = owner.getSampleRate();
        const int head = (int) owner.getHeadBlockSize();

        lowCut.setType (cmn::HighPass);
        lowCut.setFrequency (owner.getLowCutFrequency());
        highCut.setType (cmn::LowPass);
        highCut.setFrequency (owner.getHighCutFrequency());
        lowCut.prepare (rate, head);
        highCut.prepare (rate, head);
    }

    void IRAgent::setSource (bool opened, const juce::String& path, std::shared_ptr<const juce::MemoryBlock> bytes)
    {
        {
            const juce::ScopedLock sl (sourceLock);

            if (opened && path.isNotEmpty() && path == filePath)
                return;

            if (opened && bytes != nullptr && data != nullptr && *bytes == *data)
                return;

            filePath = opened ? path : juce::String();
            data = opened ? std::move (bytes) : nullptr;
        }

        changed();
        requestRecalculation();
    }

    void IRAgent::setImpulseData (const void* bytes, int size)
    {
        auto block = std::make_shared<juce::MemoryBlock> (bytes, (size_t) std::max (0, size));
        const bool opened = bytes != nullptr && size > 0 && IRCalculation::canOpen (*block);
        setSource (opened, {}, std::move (block));
    }

    void IRAgent::setImpulseFile (const juce::File& file)
    {
        const bool opened = IRCalculation::canOpen (file);
        setSource (opened, file.getFullPathName(), nullptr);
    }

    void IRAgent::process (const float* input, float* output, juce::int64 numSamples) noexcept
    {
        const auto n = (int) numSamples;
        blocksEntered.fetch_add (1);
        Convolver* c = convolver.load();
        float level = fadeLevel.load (std::memory_order_relaxed);
        float step = fadeStep.load (std::memory_order_relaxed);

        if (c != nullptr && (level > 0.0001f || std::abs (step) > 0.0001f))
        {
            c->process (input, output, (std::uint64_t) n);

            if (std::abs (step) > 0.0001f || level < 0.9999f)
            {
                for (int i = 0; i < n; ++i)
                {
                    level = std::max (0.0f, std::min (1.0f, level + step));
                    output[i] *= level;
                }

                fadeLevel.store (level, std::memory_order_relaxed);

                if (level < 0.0001f || level > 0.9999f)
                {
                    // Only the end of this fade stops the step: a new one set meanwhile stays.
                    fadeStep.compare_exchange_strong (step, 0.0f);
                }
            }
        }
        else
        {
            std::memset (output, 0, sizeof (float) * (size_t) std::max (0, n));
            fadeLevel.store (0.0f, std::memory_order_relaxed);
            fadeStep.compare_exchange_strong (step, 0.0f);
        }

        blocksLeft.fetch_add (1);

        const float low = owner.getLowCutFrequency();

        if (std::abs (low) > 0.0001f)
        {
            lowCut.setType (cmn::HighPass);
            lowCut.setFrequency (low);
            lowCut.process (output, n);
        }

        const float high = owner.getHighCutFrequency();

        if (std::abs (high - 20000.0f) > 0.0001f)
        {
            highCut.setType (cmn::LowPass);
            highCut.setFrequency (high);
            highCut.process (output, n);
        }
    }

    std::unique_ptr<Convolver> IRAgent::exchange (Convolver* replacement)
    {
        std::unique_ptr<Convolver> old (convolver.exchange (replacement));
        const auto entered = blocksEntered.load();

        // Every block that may have read the old pointer began before the exchange; wait for them.
        while (blocksLeft.load() < entered)
            juce::Thread::sleep (1);

        return old;
    }

    void IRAgent::install (FloatBuffer::Ptr buffer, std::unique_ptr<Convolver> newConvolver)
    {
        {
            const juce::ScopedLock sl (sourceLock);
            impulse = std::move (buffer);
        }

        std::unique_ptr<Convolver> old;

        {
            const juce::ScopedLock sl (convolverLock);
            old = exchange (newConvolver.release());
        }

        old.reset();
        changed();
    }

    std::unique_ptr<Convolver> IRAgent::releaseConvolver()
    {
        const juce::ScopedLock sl (convolverLock);
        return exchange (nullptr);
    }

    void IRAgent::clear()
    {
        fadeStep.store (-fadeStepSize);

        for (int i = 0; i < 100 && fadeLevel.load() >= 0.0001f; ++i)
            juce::Thread::sleep (1);

        releaseConvolver().reset();

        {
            const juce::ScopedLock sl (sourceLock);
            filePath = {};
            data = nullptr;
            impulse = nullptr;
        }

        changed();
    }

    bool IRAgent::waitUntilFadedOut (int count)
    {
        for (int i = 0; i < count && fadeLevel.load() >= 0.0001f; ++i)
            juce::Thread::sleep (1);

        return fadeLevel.load() < 0.0001f;
    }

    void IRAgent::changed()
    {
        notifyChanged();
        owner.notifyChanged();
    }

    void IRAgent::requestRecalculation()
    {
        owner.recalculate();
    }

    juce::String IRAgent::getFilePath() const
    {
        const juce::ScopedLock sl (sourceLock);
        return filePath;
    }

    std::shared_ptr<const juce::MemoryBlock> IRAgent::getData() const
    {
        const juce::ScopedLock sl (sourceLock);
        return data;
    }

    int IRAgent::getDataSize() const
    {
        const juce::ScopedLock sl (sourceLock);
        return data != nullptr ? (int) data->getSize() : 0;
    }

    FloatBuffer::Ptr IRAgent::getImpulse() const
    {
        const juce::ScopedLock sl (sourceLock);
        return impulse;
    }
}
