#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace cmn
{
    class FloatRingBuffer;

    /** The peak level of one audio source, per channel, for display.

        The code that renders the audio pushes each block into it from its audio thread; one
        background thread shared by every watcher of the process ("LevelWatcher") turns the
        queued samples into a linear peak level per channel, with an instant rise, an exponential
        fall and a clip flag held for two seconds; meter components poll the results on the
        message thread. A watcher measures only while at least one meter is subscribed: pushes
        into a watcher that nobody watches cost one test of a flag.

        Storage lives from the first subscription to the last: a push that saw the watcher
        measuring keeps its storage alive until it returns, and discards of queued samples
        (silence, channel clears) are requested from the audio side and carried out by the
        calculation thread, so each ring keeps exactly one reader.
    */
    class LevelWatcher
    {
    public:
        /** At most this many channels are watched; larger counts are limited to it. */
        static constexpr int maxChannels = 16;

        /** Samples one ring holds per channel. */
        static constexpr int ringCapacity = 2048;

        /** Samples the calculation thread takes from a channel per pass. */
        static constexpr int windowSize = 1024;

        /** How long a clip stays shown after the last window above full scale. */
        static constexpr std::int64_t clipHoldMs = 2000;

        /** The highest level reported. */
        static constexpr float levelCeiling = 1.1f;

        /** Below this the level drops to 0; above it, it falls by fallFactor per sample. */
        static constexpr float levelFloor = 0.001f;
        static constexpr float fallFactor = 0.999915f;

        class MeterCompBase;
        class MeterComp;

        /** What a watcher needs of a subscribed meter: its component, to repaint it, and a way
            to unbind it when the watcher goes away. */
        class Subscriber
        {
        public:
            virtual ~Subscriber() = default;

            /** The meter's component. */
            virtual juce::Component& getSubscriberComponent() = 0;

            /** The watcher is being destroyed: forget it (the meter unbinds itself). */
            virtual void levelWatcherDeleted (LevelWatcher& watcher) = 0;
        };

        LevelWatcher (const juce::String& name, int numChannels);
        virtual ~LevelWatcher();

        const juce::String& getName() const noexcept                { return name; }
        int getNumChannels() const noexcept                         { return numChannels; }

        /** The owner's sample rate and block size, from its prepare step (message thread). */
        void setAudioFormat (double newSampleRate, int newBlockSize);
        double getSampleRate() const noexcept                       { return sampleRate; }
        int getBlockSize() const noexcept                           { return blockSize; }

        /** True while a meter watches the path; owners may test it to skip work. Any thread. */
        bool isWatching() const noexcept                            { return watching.load() == 1; }

        /** Starts or stops measuring (message thread); meters do this through addMeter and
            removeMeter. */
        void setWatching (bool on);

        /** Subscribes a meter (message thread): it is repainted, and the first one starts the
            measurement. A meter subscribed twice is kept once. Throws std::bad_alloc when the
            storage cannot be allocated. */
        void addMeter (Subscriber* meter);

        /** Unsubscribes a meter (message thread); the last one stops the measurement. */
        void removeMeter (Subscriber* meter);

        /** The meters subscribed now. */
        int getNumMeters() const noexcept                           { return meters.size(); }

        /** Feeds one rendered block (audio thread): channels beyond the watcher's are ignored. */
        void pushSamples (const juce::AudioBuffer<float>& buffer) noexcept;

        /** Feeds one channel's samples (audio thread); a channel outside the watcher's is ignored. */
        void pushChannelSamples (const float* samples, int numSamples, int channel) noexcept;

        /** The source went quiet: every channel reads 0 at once and its queued samples are
            dropped. Effective once per stretch of silence. Audio or message thread. */
        void pushSilence() noexcept;

        /** True after pushSilence until the next push of samples. */
        bool isSilenceSent() const noexcept                         { return silenceSent.load(); }

        /** One channel reads 0 at once and its queued samples are dropped (audio thread). */
        void clearChannel (int channel) noexcept;

        /** The channel's level 0..1.1, with the clip flag; 0 and not clipped while nobody
            watches or for a channel outside the watcher's. */
        virtual double getLevel (int channel, bool& clipped) const;

        /** A new meter component bound to this watcher, without keyboard focus; the caller owns it.
            Lives with the meter components (dsp/gui), so only their users can call it. */
        std::unique_ptr<MeterComp> createMeterComp (juce::Colour background, double maxDb,
                                                    double minDb, double minusInfinityDb);

        /** True while the process's calculation thread exists. */
        static bool isCalculationThreadRunning();

        /** Samples queued for a channel, not yet measured (0 while idle). For tests and tools. */
        int getNumQueuedSamples (int channel) const noexcept;

        class CalcTread;

    protected:
        /** Allocates the storage and registers with the calculation thread. */
        virtual void startWatching();

        /** Unregisters and frees the storage once no push can still use it. */
        virtual void stopWatching();

    private:
        struct Storage;
        friend class CalcTread;

        void calculate (const std::atomic<bool>& exitFlag, float* window);
        void requestDiscard (int channel) noexcept;
        void signalWake() noexcept;

        const juce::String name;
        const int numChannels;
        double sampleRate = 0.0;
        int blockSize = 0;
        std::atomic<bool> silenceSent { false };
        std::atomic<int> watching { 0 };
        std::atomic<int> pushesInFlight { 0 };
        std::atomic<Storage*> storage { nullptr };
        std::unique_ptr<Storage> ownedStorage;
        std::atomic<juce::WaitableEvent*> wakeEvent { nullptr };
        juce::Array<Subscriber*> meters;
        bool deleting = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelWatcher)
    };
}
