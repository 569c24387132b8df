#include "dsp/TunerFilter.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr double semitoneFactor = 1.059463;
        constexpr double semitoneLog = 0.057762;
        constexpr double octaveLog = 0.693147;
        constexpr double halfSemitoneLog = 0.028881;
        constexpr double quarterToneFactor = 1.029302;

        // Bounds never reached: the thread checks its flag between windows and sleeps in a wait
        // that stopping wakes.
        constexpr int threadStopBoundMs = 60000;
    }

    //==============================================================================
    TunerFilter::NoteTable::NoteTable (float ref) : reference (ref)
    {
        double f = ref, l = std::log ((double) ref);

        for (int k = 0; k < 12; ++k)
        {
            frequencies[(size_t) k] = (float) f;
            logarithms[(size_t) k] = (float) l;
            f *= semitoneFactor;
            l += semitoneLog;
        }
    }

    void TunerFilter::NoteTable::findNote (float frequency, int& note, float& cents) const
    {
        const double g = std::max ((double) frequency, 1.0e-15);
        const double low = std::log ((double) reference) - halfSemitoneLog;
        const double high = low + octaveLog;
        double y = std::log (g);

        while (y < low)
            y += octaveLog;

        while (y >= high)
            y -= octaveLog;

        note = 0;

        for (int k = 1; k < 12; ++k)
            if (std::abs (logarithms[(size_t) k] - y) < std::abs (logarithms[(size_t) note] - y))
                note = k;

        double f = frequencies[(size_t) note];

        while (f > g * quarterToneFactor)
            f *= 0.5;

        while (g > f * quarterToneFactor)
            f *= 2.0;

        cents = (float) juce::jlimit (-50.0, 50.0, 1200.0 * std::log (g / f) / octaveLog);
    }

    //==============================================================================
    TunerFilter::TunerFilter() : juce::Thread ("TunerThread")
    {
    }

    TunerFilter::~TunerFilter()
    {
        stop();

        if (listenedTo != nullptr && tunerInterface.get() == listenedTo)
            listenedTo->removeChangeListener (this);
    }

    void TunerFilter::attach (TunerInterface* newInterface)
    {
        if (newInterface == tunerInterface.get() && newInterface == listenedTo)
            return;

        // The thread posts to the interface it holds: stop it before the reference changes.
        running = 0;
        stopThreadCooperatively();

        if (listenedTo != nullptr && tunerInterface.get() == listenedTo)
            listenedTo->removeChangeListener (this);

        listenedTo = newInterface;
        tunerInterface = newInterface;

        if (newInterface != nullptr)
        {
            newInterface->addChangeListener (this);
            start();
        }
        else
        {
            stop();
        }
    }

    void TunerFilter::prepare (double newSampleRate, int newBlockSize)
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;

        if (tunerInterface.get() != nullptr)
            start();
    }

    void TunerFilter::stopThreadCooperatively()
    {
        signalThreadShouldExit();
        notify();
        stopThread (threadStopBoundMs);
    }

    void TunerFilter::start()
    {
        running = 0;
        stopThreadCooperatively();

        // The thread is stopped and joined: its calculator, tables and the ring's reading side
        // are ours until it starts again. The ring stays; what it holds is dropped.
        calculator = std::make_unique<PitchCalculator> (0.0f, (float) sampleRate);
        ring.skip (ring.getReadSpace());

        float reference = defaultReference;

        if (auto* ti = tunerInterface.get())
        {
            muteOutput = ti->isMuteOutput() ? 1 : 0;
            reference = ti->getRefFrequence();
        }
        else
        {
            muteOutput = 0;
        }

        notes = NoteTable (reference);
        referenceChanged = false;

        startThread();
        running = 1;
    }

    void TunerFilter::stop()
    {
        running = 0;
        muteOutput = 0;
        stopThreadCooperatively();
        calculator.reset();
    }

    void TunerFilter::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        auto* ti = tunerInterface.get();

        if (ti == nullptr || source != ti)
            return;

        // The thread clears its history and rebuilds its tables before its next window.
        pendingReference = ti->getRefFrequence();
        referenceChanged = true;
        muteOutput = ti->isMuteOutput() ? 1 : 0;
    }

    //==============================================================================
    void TunerFilter::pushStereo (const float* left, const float* right, int numSamples) noexcept
    {
        if (running.load() == 0 || left == nullptr || right == nullptr)
            return;

        for (int done = 0; done < numSamples;)
        {
            const auto n = std::min ((int) sumChunk.size(), numSamples - done);

            for (int i = 0; i < n; ++i)
                sumChunk[(size_t) i] = left[done + i] + right[done + i];

            ring.write (sumChunk.data(), n);
            done += n;
        }
    }

    void TunerFilter::pushMono (const float* samples, int numSamples) noexcept
    {
        if (running.load() == 0 || samples == nullptr || numSamples <= 0)
            return;

        ring.write (samples, numSamples);
    }

    //==============================================================================
    void TunerFilter::run()
    {
        juce::HeapBlock<float> window (windowSize);

        while (! threadShouldExit())
        {
            if (referenceChanged.exchange (false))
            {
                notes = NoteTable (pendingReference.load());
                history.fill (0.0f);
                historyCount = 0;
            }

            if (ring.getReadSpace() >= windowSize)
            {
                ring.read (window.get(), windowSize);

                if (! threadShouldExit())
                    analyse (window.get());
            }

            wait (passIntervalMs);
        }
    }

    void TunerFilter::analyse (const float* window)
    {
        if (calculator == nullptr)
            return;

        float frequency = 0.0f, level = -120.0f;
        calculator->calculate (window, frequency, level);

        if (! (frequency > 20.0f && frequency < 4000.0f && level > noLevel))
        {
            if (lastLevel > noLevel)
            {
                lastLevel = noLevel;
                lastNote = noNote;
                lastCents = noCents;
                publish (noLevel, noNote, noCents);
            }

            return;
        }

        int note = 0;
        float cents = 0.0f;
        notes.findNote (frequency, note, cents);

        const auto previous = history[(size_t) ((historyPosition + historySize - 1) % historySize)];

        if (historyCount > 0 && std::abs (previous - cents) >= jumpLimit)
            historyCount = 0;

        history[(size_t) historyPosition] = cents;
        historyPosition = (historyPosition + 1) % historySize;
        historyCount = std::min (historyCount + 1, historySize);

        double sum = 0.0;

        for (int i = 1; i <= historyCount; ++i)
            sum += history[(size_t) ((historyPosition - i + historySize) % historySize)];

        const auto mean = (int) std::nearbyint (sum / historyCount);
        lastLevel = level;

        if (note == lastNote && mean == lastCents)
            return;

        lastNote = note;
        lastCents = mean;
        publish (level, note, mean);
    }

    void TunerFilter::publish (float level, int note, int cents)
    {
        auto target = tunerInterface;

        juce::MessageManager::callAsync ([target, level, note, cents]
        {
            if (auto* ti = target.get())
                ti->tunerValueChanged (level, note, cents);
        });
    }
}
