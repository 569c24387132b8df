#include "playback/effects/IRCalculation.h"

#include "app/AiffLoopTags.h"
#include "playback/effects/FilterConvolver.h"
#include "playback/effects/FloatBufferSource.h"
#include "playback/effects/IRAgent.h"

#include <cmath>

#include <sys/stat.h>

namespace pvl
{
    namespace
    {
        bool exitRequested (juce::Thread* thread)
        {
            return thread != nullptr && thread->threadShouldExit();
        }

        std::unique_ptr<juce::AudioFormatReader> openReader (const void* bytes, size_t size)
        {
            return cmn::AiffLoopTags::createReader (IRCalculation::getFormats(), bytes, size);
        }

        bool isReadableRegularFile (const juce::File& file)
        {
            if (! file.existsAsFile())
                return false;

            // Regular files only: a device or a pipe could be endless.
            struct stat info {};
            const auto size = file.getSize();

            return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
                     && size >= 1 && size <= IRCalculation::maxFileBytes;
        }

        bool readWhole (const juce::File& file, juce::MemoryBlock& block)
        {
            if (! isReadableRegularFile (file))
                return false;

            juce::FileInputStream in (file);

            if (! in.openedOk())
                return false;

            const auto size = in.getTotalLength();

            if (size < 1 || size > IRCalculation::maxFileBytes)
                return false;

            block.setSize ((size_t) size);
            return in.read (block.getData(), (int) size) == (int) size;
        }
    }

    juce::AudioFormatManager& IRCalculation::getFormats()
    {
        struct Formats
        {
            Formats()   { manager.registerBasicFormats(); }
            juce::AudioFormatManager manager;
        };

        static Formats formats;
        return formats.manager;
    }

    bool IRCalculation::canOpen (const juce::MemoryBlock& bytes)
    {
        return bytes.getSize() > 0 && openReader (bytes.getData(), bytes.getSize()) != nullptr;
    }

    bool IRCalculation::canOpen (const juce::File& file)
    {
        juce::MemoryBlock block;
        return readWhole (file, block) && canOpen (block);
    }

    IRCalculation::IRCalculation (FilterConvolver& o)
        : juce::Thread ("IRCalculation"), owner (o)
    {
        startThread();
    }

    IRCalculation::~IRCalculation()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }

    std::optional<IRCalculation::Impulse> IRCalculation::loadImpulseData (const void* bytes, size_t size, int channel, juce::Thread* thread)
    {
        if (bytes == nullptr || size == 0)
            return std::nullopt;

        auto reader = openReader (bytes, size);

        if (reader == nullptr || channel < 0 || channel >= (int) reader->numChannels)
            return std::nullopt;

        const double rate = reader->sampleRate;
        const auto length = reader->lengthInSamples;

        if (! (rate > 0.0 && rate <= maxSampleRate) || length < 0 || (double) length > maxSeconds * rate)
            return std::nullopt;

        FloatBuffer::Ptr result (new FloatBuffer ((size_t) length));
        juce::AudioBuffer<float> temp ((int) reader->numChannels, readBlock);

        for (juce::int64 pos = 0; pos < length; pos += readBlock)
        {
            if (exitRequested (thread))
                return std::nullopt;

            const int count = (int) std::min<juce::int64> (readBlock, length - pos);
            temp.clear();

            if (! reader->read (&temp, 0, count, pos, true, true))
                temp.clear();

            std::copy (temp.getReadPointer (channel), temp.getReadPointer (channel) + count, result->samples.begin() + pos);
        }

        return Impulse { result, rate };
    }

    std::optional<IRCalculation::Impulse> IRCalculation::loadImpulseFile (const juce::File& file, int channel, juce::Thread* thread)
    {
        juce::MemoryBlock block;

        if (file.getFullPathName().isEmpty() || ! readWhole (file, block))
            return std::nullopt;

        return loadImpulseData (block.getData(), block.getSize(), channel, thread);
    }

    FloatBuffer::Ptr IRCalculation::resampleImpulse (FloatBuffer::Ptr impulse, double fromRate, double toRate, juce::Thread* thread)
    {
        if (impulse == nullptr)
            return nullptr;

        if (std::abs (toRate - fromRate) < 1.0e-7)
            return impulse;

        double ratio = fromRate / toRate;

        if (! (ratio > 0.0))
            ratio = 0.0;

        const auto length = (double) impulse->samples.size();
        const auto outLength = ratio > 0.0 ? (size_t) std::ceil (length / ratio) : (size_t) 0;

        FloatBufferSource source (&impulse);
        juce::ResamplingAudioSource resampler (&source, false, 1);
        resampler.setResamplingRatio (ratio);
        resampler.prepareToPlay (readBlock, toRate);

        FloatBuffer::Ptr result (new FloatBuffer (outLength));
        juce::AudioBuffer<float> temp (1, readBlock);

        for (size_t pos = 0; pos < outLength; pos += readBlock)
        {
            if (exitRequested (thread))
                return nullptr;

            const int count = (int) std::min<size_t> (readBlock, outLength - pos);
            juce::AudioSourceChannelInfo info (&temp, 0, count);
            resampler.getNextAudioBlock (info);
            std::copy (temp.getReadPointer (0), temp.getReadPointer (0) + count, result->samples.begin() + (std::ptrdiff_t) pos);
        }

        return result;
    }

    void IRCalculation::equaliseLengths (std::vector<FloatBuffer::Ptr>& impulses)
    {
        size_t longest = 0;

        for (auto& p : impulses)
            if (p != nullptr)
                longest = std::max (longest, p->samples.size());

        for (auto& p : impulses)
        {
            if (p != nullptr && p->samples.size() < longest)
            {
                FloatBuffer::Ptr padded (new FloatBuffer (longest));
                std::copy (p->samples.begin(), p->samples.end(), padded->samples.begin());
                p = padded;
            }
        }
    }

    float IRCalculation::computeNormalisationGain (const std::vector<FloatBuffer::Ptr>& impulses)
    {
        double g = 1.0;

        for (auto& p : impulses)
        {
            if (p == nullptr)
                continue;

            double energy = 0.0;

            for (float v : p->samples)
                energy += (double) v * (double) v;

            if (energy > 0.0)
                g = std::min (g, 1.0 / std::sqrt (energy));
        }

        return g > 0.0 ? (float) std::max (-100.0, 20.0 * std::log10 (g)) : -100.0f;
    }

    void IRCalculation::run()
    {
        if (threadShouldExit())
            return;

        auto& agents = owner.getAgents();

        for (auto* a : agents)
            a->startFadeOut();

        std::vector<FloatBuffer::Ptr> impulses;
        std::vector<double> rates;

        for (auto* a : agents)
        {
            juce::String path;
            std::shared_ptr<const juce::MemoryBlock> bytes;

            {
                const juce::ScopedLock sl (a->getSourceLock());
                path = a->getFilePath();

                if (path.isEmpty())
                    bytes = a->getData();
            }

            std::optional<Impulse> loaded;

            if (path.isNotEmpty())
                loaded = loadImpulseFile (juce::File (path), a->getChannelIndex(), this);
            else if (bytes != nullptr)
                loaded = loadImpulseData (bytes->getData(), bytes->getSize(), a->getChannelIndex(), this);

            if (threadShouldExit())
                return;

            if (loaded && loaded->buffer != nullptr && loaded->sampleRate > 10.0)
            {
                impulses.push_back (loaded->buffer);
                rates.push_back (loaded->sampleRate);
            }
            else
            {
                impulses.push_back (nullptr);
                rates.push_back (0.0);
            }
        }

        const double target = owner.getSampleRate();

        for (size_t i = 0; i < impulses.size(); ++i)
        {
            if (impulses[i] != nullptr && rates[i] > 0.00001)
            {
                impulses[i] = resampleImpulse (impulses[i], rates[i], target, this);

                if (threadShouldExit())
                    return;
            }
        }

        equaliseLengths (impulses);

        if (threadShouldExit())
            return;

        const float gainDb = computeNormalisationGain (impulses);
        const auto head = owner.getHeadBlockSize();
        const auto tail = owner.getTailBlockSize();
        owner.setNormalisationGainDb (gainDb);

        for (size_t i = 0; i < agents.size(); ++i)
        {
            auto* a = agents[i];
            auto convolver = std::make_unique<Convolver>();
            const auto& imp = impulses[i];

            if (imp != nullptr && ! imp->samples.empty())
                if (! convolver->init (head, tail, imp->samples.data(), imp->samples.size()))
                    return;

            if (threadShouldExit())
                return;

            while (! a->waitUntilFadedOut (1))
                if (threadShouldExit())
                    return;

            a->install (imp, std::move (convolver));
            a->startFadeIn();
        }
    }
}
