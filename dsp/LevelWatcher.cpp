#include "dsp/LevelWatcher.h"

#include "dsp/FloatRingBuffer.h"
#include "platform/Clock.h"

#include <cmath>
#include <mutex>
#include <thread>

namespace cmn
{
    //==============================================================================
    /** One channel's queue and result. The results are written by the calculation thread (and
        zeroed by discards) and read by the meters without a lock. */
    struct LevelWatcher::Storage
    {
        struct Channel
        {
            std::unique_ptr<FloatRingBuffer> ring;
            std::atomic<double> level { 0.0 };
            std::atomic<bool> clipped { false };
            std::atomic<std::int64_t> clipTime { 0 };
            std::atomic<bool> discardRequested { false };
        };

        explicit Storage (int numChannels) : channels (new Channel[(size_t) numChannels])
        {
            for (int i = 0; i < numChannels; ++i)
                channels[i].ring = std::make_unique<FloatRingBuffer> (ringCapacity);
        }

        std::unique_ptr<Channel[]> channels;
    };

    //==============================================================================
    /** The one calculation thread of the process. It lives while any watcher measures. */
    class LevelWatcher::CalcTread final : public juce::Thread
    {
    public:
        CalcTread() : juce::Thread ("LevelWatcher") {}

        ~CalcTread() override
        {
            stop();
        }

        void stop()
        {
            signalThreadShouldExit();
            exitRequested = true;
            wakeEvent.signal();
            // A pass is short; the bound only keeps a wedged machine from hanging for ever.
            stopThread (60000);
        }

        void run() override
        {
            juce::HeapBlock<float> window (windowSize);

            for (;;)
            {
                wakeEvent.wait (-1);

                if (threadShouldExit() || exitRequested.load())
                    return;

                const juce::ScopedLock sl (listLock);

                for (auto* w : watchers)
                {
                    if (exitRequested.load())
                        break;

                    w->calculate (exitRequested, window.get());
                }
            }
        }

        juce::WaitableEvent wakeEvent;   // automatic reset
        juce::Array<LevelWatcher*> watchers;
        juce::CriticalSection listLock;
        std::atomic<bool> exitRequested { false };
    };

    namespace
    {
        // Guards the process-wide thread's creation and deletion (message thread).
        std::mutex& threadMutex()
        {
            static std::mutex m;
            return m;
        }

        LevelWatcher::CalcTread*& processThread()
        {
            static LevelWatcher::CalcTread* thread = nullptr;
            return thread;
        }
    }

    //==============================================================================
    LevelWatcher::LevelWatcher (const juce::String& watcherName, int channels)
        : name (watcherName), numChannels (juce::jlimit (1, maxChannels, channels))
    {
    }

    LevelWatcher::~LevelWatcher()
    {
        deleting = true;

        if (watching.load() == 1)
        {
            watching = 0;
            stopWatching();
        }

        // Every meter still bound forgets this watcher; it unsubscribes itself while doing so.
        const auto remaining = meters;
        meters.clear();

        for (auto* meter : remaining)
            meter->levelWatcherDeleted (*this);
    }

    void LevelWatcher::setAudioFormat (double newSampleRate, int newBlockSize)
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;
    }

    bool LevelWatcher::isCalculationThreadRunning()
    {
        const std::lock_guard<std::mutex> lock (threadMutex());
        return processThread() != nullptr;
    }

    //==============================================================================
    void LevelWatcher::setWatching (bool on)
    {
        if (on == isWatching())
            return;

        if (on)
        {
            startWatching();
            watching = 1;
        }
        else
        {
            watching = 0;
            stopWatching();
        }
    }

    void LevelWatcher::addMeter (Subscriber* meter)
    {
        if (meter == nullptr)
            return;

        meters.addIfNotAlreadyThere (meter);
        meter->getSubscriberComponent().repaint();

        if (! deleting)
            setWatching (! meters.isEmpty());
    }

    void LevelWatcher::removeMeter (Subscriber* meter)
    {
        meters.removeAllInstancesOf (meter);

        if (! deleting)
            setWatching (! meters.isEmpty());
    }

    void LevelWatcher::startWatching()
    {
        jassert (storage.load() == nullptr);

        ownedStorage = std::make_unique<Storage> (numChannels);

        const std::lock_guard<std::mutex> lock (threadMutex());
        auto*& thread = processThread();

        if (thread == nullptr)
        {
            thread = new CalcTread();
            thread->startThread();
        }

        {
            const juce::ScopedLock sl (thread->listLock);
            thread->watchers.add (this);
        }

        wakeEvent = &thread->wakeEvent;
        storage = ownedStorage.get();
    }

    void LevelWatcher::stopWatching()
    {
        // A push that saw the flag set before it was cleared may still be writing: wait for it.
        // Pushes are a copy and a signal, so this wait is brief.
        while (pushesInFlight.load() != 0)
            std::this_thread::yield();

        std::unique_ptr<CalcTread> finished;

        {
            const std::lock_guard<std::mutex> lock (threadMutex());
            auto*& thread = processThread();

            if (wakeEvent.load() != nullptr && thread != nullptr)
            {
                bool empty;

                {
                    // Taking the lock waits for a running pass over this watcher to end.
                    const juce::ScopedLock sl (thread->listLock);
                    thread->watchers.removeAllInstancesOf (this);
                    empty = thread->watchers.isEmpty();
                }

                if (empty)
                {
                    finished.reset (thread);
                    thread = nullptr;
                }
            }

            wakeEvent = nullptr;
        }

        finished.reset();   // joins the thread outside the registry lock
        storage = nullptr;
        ownedStorage.reset();
    }

    //==============================================================================
    void LevelWatcher::signalWake() noexcept
    {
        if (auto* event = wakeEvent.load())
            event->signal();
    }

    void LevelWatcher::pushSamples (const juce::AudioBuffer<float>& buffer) noexcept
    {
        if (watching.load() != 1 || buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
            return;

        ++pushesInFlight;

        if (auto* s = watching.load() == 1 ? storage.load() : nullptr)
        {
            for (int ch = juce::jmin (buffer.getNumChannels(), numChannels); --ch >= 0;)
            {
                silenceSent = false;
                s->channels[ch].ring->write (buffer.getReadPointer (ch), buffer.getNumSamples());
                signalWake();
            }
        }

        --pushesInFlight;
    }

    void LevelWatcher::pushChannelSamples (const float* samples, int numSamples, int channel) noexcept
    {
        silenceSent = false;

        if (samples == nullptr || numSamples <= 0 || ! juce::isPositiveAndBelow (channel, numChannels))
            return;

        ++pushesInFlight;

        if (auto* s = watching.load() == 1 ? storage.load() : nullptr)
        {
            s->channels[channel].ring->write (samples, numSamples);
            signalWake();
        }

        --pushesInFlight;
    }

    void LevelWatcher::requestDiscard (int channel) noexcept
    {
        auto* s = storage.load();
        auto& c = s->channels[channel];
        const auto level = c.level.load();

        if (level == 0.0 && ! std::isnan (level))
            return;

        // The calculation thread, the ring's only reader, drops the queued samples; the level
        // reads 0 from now on.
        c.discardRequested = true;
        c.level = 0.0;
        c.clipped = false;
        c.clipTime = 0;
    }

    void LevelWatcher::pushSilence() noexcept
    {
        if (silenceSent.exchange (true))
            return;

        ++pushesInFlight;

        if (watching.load() == 1 && storage.load() != nullptr)
        {
            for (int ch = numChannels; --ch >= 0;)
                requestDiscard (ch);

            signalWake();
        }

        --pushesInFlight;
    }

    void LevelWatcher::clearChannel (int channel) noexcept
    {
        if (! juce::isPositiveAndBelow (channel, numChannels))
            return;

        ++pushesInFlight;

        if (watching.load() == 1 && storage.load() != nullptr)
        {
            requestDiscard (channel);
            signalWake();   // so the queued samples go now, not with the next push's
        }

        --pushesInFlight;
    }

    double LevelWatcher::getLevel (int channel, bool& clipped) const
    {
        auto* s = storage.load();

        if (watching.load() != 1 || s == nullptr || ! juce::isPositiveAndBelow (channel, numChannels))
        {
            clipped = false;
            return 0.0;
        }

        clipped = s->channels[channel].clipped.load();
        return s->channels[channel].level.load();
    }

    int LevelWatcher::getNumQueuedSamples (int channel) const noexcept
    {
        auto* s = storage.load();

        if (s == nullptr || ! juce::isPositiveAndBelow (channel, numChannels))
            return 0;

        return s->channels[channel].ring->getReadSpace();
    }

    //==============================================================================
    void LevelWatcher::calculate (const std::atomic<bool>& exitFlag, float* window)
    {
        auto* s = storage.load();

        if (s == nullptr || exitFlag.load())
            return;

        const auto now = plat::Clock::get().getWallTimeMilliseconds();
        const double ceiling = levelCeiling, floorLevel = levelFloor, fall = fallFactor;

        for (int ch = 0; ch < numChannels && ! exitFlag.load(); ++ch)
        {
            auto& c = s->channels[ch];

            if (c.discardRequested.exchange (false))
            {
                c.ring->skip (c.ring->getReadSpace());
                c.level = 0.0;
                c.clipped = false;
                c.clipTime = 0;
            }

            if (c.ring->getReadSpace() < windowSize)
                continue;

            c.ring->read (window, windowSize);

            double level = c.level.load();

            if (! (level >= 0.0))
                level = 0.0;

            for (int i = 0; i < windowSize; ++i)
            {
                const float magnitude = std::abs (window[i]);
                // A sample that is not a number never raises the level.
                const double a = magnitude != magnitude ? 0.0 : (double) juce::jmin ((float) ceiling, magnitude);

                if (a > level)
                    level = a;
                else if (level > floorLevel)
                    level = level * fall;
                else
                    level = 0.0;
            }

            // A discard asked for during the window wins; it is applied at the next pass.
            if (c.discardRequested.load())
                continue;

            // The clip state is stored before the level, so a reader that sees a window's level
            // also sees that window's clip state.
            if (level > 1.0)
            {
                c.clipTime = now;
                c.clipped = true;
            }
            else if (c.clipped.load() && now - c.clipTime.load() > clipHoldMs)
            {
                c.clipped = false;
                c.clipTime = 0;
            }

            c.level = level;
        }
    }
}
