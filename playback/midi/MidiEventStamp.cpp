#include "playback/midi/MidiEventStamp.h"

namespace pvl
{
    namespace
    {
        thread_local juce::int64 stamp = -1;
    }

    juce::int64 MidiEventStamp::current() noexcept             { return stamp; }

    MidiEventStamp::Scope::Scope (juce::int64 sample) noexcept : previous (stamp)   { stamp = sample; }
    MidiEventStamp::Scope::~Scope() noexcept                    { stamp = previous; }
}
