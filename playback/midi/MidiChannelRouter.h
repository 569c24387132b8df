#pragma once

#include "playback/midi/MidiChannel.h"
#include "playback/midi/MidiReceiver.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

namespace pvl
{
    /** Forwards receiver calls to the MidiChannel of each track channel id.

        The map is copy-on-write: a change builds a new map and publishes it atomically, and
        every call works on the snapshot it took, so the message thread may change the map while
        the sequencer's thread dispatches, and a channel survives a call that replaces it.
    */
    class MidiChannelRouter : public MidiReceiver
    {
    public:
        using ChannelMap = std::map<int, std::shared_ptr<MidiChannel>>;

        MidiChannelRouter();
        ~MidiChannelRouter() override;

        void allNotesOff() override;
        void noteOn (int id, int note, int velocity, int aux, bool second) override;
        void noteOff (int id, int note, int velocity, int aux, bool second) override;
        void programChange (int id, int program) override;
        void controller (int id, int number, int value) override;
        void pitchBend (int id, int value, int aux, bool second) override;
        void auxEvent (int id, int a, int b) override;
        void resetPitchBend() override;

        /** Replaces the id's entry (the channel may be empty). */
        void setChannel (int id, std::shared_ptr<MidiChannel> channel);

        /** Forgets the id. */
        void removeChannel (int id);

        /** Appends every id in ascending order. */
        void getChannelIds (std::vector<int>& ids) const;

        /** The channel of the id, or empty. */
        std::shared_ptr<MidiChannel> getChannel (int id) const;

    private:
        std::shared_ptr<const ChannelMap> snapshot() const;

        std::shared_ptr<const ChannelMap> channels;
        juce::CriticalSection writeLock;    // serialises writers only; readers never wait on it

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiChannelRouter)
    };
}
