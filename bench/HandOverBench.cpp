// Hand-over latency: a second start connects to the running instance, sends its command line,
// and the instance handles it on its message thread. Ours (the user's Unix socket, one
// acknowledged message per connection) against JUCE's InterprocessConnection over its named
// pipe with the same payload and message-thread callbacks; ours must be at least as fast.

#include "platform/InstanceSocket.h"
#include "BenchMain.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace
{
    const juce::String payload ("-r \"/home/someone/.cache/Quendra Sarn/tmp/temp_6b0e7d4c3a2f1e09.crash_restore\"");

    void runMessageLoopUntil (const std::atomic<int>& handled, int count)
    {
        while (handled.load() < count)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    }

    void InstanceSocketHandOver (benchmark::State& state)
    {
        const auto folder = juce::File::createTempFile ("handover");
        std::atomic<int> handled { 0 };

        plat::InstanceSocket owner (folder);

        if (owner.claim() != plat::InstanceSocket::Claim::owner)
        {
            state.SkipWithError ("no socket");
            return;
        }

        owner.startListening ([&handled] (const juce::String& text)
        {
            juce::MessageManager::callAsync ([&handled, text] { if (text == payload) ++handled; });
        });

        int sent = 0;

        for (auto _ : state)
        {
            plat::InstanceSocket second (folder);

            if (! second.send (payload))
                state.SkipWithError ("not acknowledged");

            runMessageLoopUntil (handled, ++sent);
        }

        owner.stopListening();
    }

    /** The running instance's side of JUCE's connection: each message is handled on the message thread. */
    struct JuceInstance final : public juce::InterprocessConnection
    {
        explicit JuceInstance (std::atomic<int>& counter) : juce::InterprocessConnection (true), handled (counter) {}
        ~JuceInstance() override   { disconnect(); }

        void connectionMade() override {}
        void connectionLost() override {}
        void messageReceived (const juce::MemoryBlock& message) override
        {
            if (message.toString() == payload)
                ++handled;
        }

        std::atomic<int>& handled;
    };

    struct JuceSecondStart final : public juce::InterprocessConnection
    {
        JuceSecondStart() : juce::InterprocessConnection (false) {}
        ~JuceSecondStart() override  { disconnect(); }

        void connectionMade() override {}
        void connectionLost() override {}
        void messageReceived (const juce::MemoryBlock&) override {}
    };

    void JuceInterprocessConnectionHandOver (benchmark::State& state)
    {
        const auto pipeName = "handover_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        std::atomic<int> handled { 0 };
        int sent = 0;

        // One pipe per second start, as a running instance would open a new one for each.
        for (auto _ : state)
        {
            state.PauseTiming();
            JuceInstance instance (handled);

            if (! instance.createPipe (pipeName + juce::String (sent), -1, true))
                state.SkipWithError ("no pipe");

            state.ResumeTiming();

            JuceSecondStart second;

            if (! second.connectToPipe (pipeName + juce::String (sent), 1000)
                 || ! second.sendMessage (juce::MemoryBlock (payload.toRawUTF8(), payload.getNumBytesAsUTF8())))
                state.SkipWithError ("not sent");

            runMessageLoopUntil (handled, ++sent);

            state.PauseTiming();
            second.disconnect();
            instance.disconnect();
            state.ResumeTiming();
        }
    }
}

BENCHMARK (InstanceSocketHandOver)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (JuceInterprocessConnectionHandOver)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
