#include "playback/midi/MidiChannelRouter.h"

namespace pvl
{
    MidiChannelRouter::MidiChannelRouter() : channels (std::make_shared<const ChannelMap>()) {}
    MidiChannelRouter::~MidiChannelRouter() = default;

    std::shared_ptr<const MidiChannelRouter::ChannelMap> MidiChannelRouter::snapshot() const
    {
        return std::atomic_load (&channels);
    }

    std::shared_ptr<MidiChannel> MidiChannelRouter::getChannel (int id) const
    {
        auto map = snapshot();
        auto found = map->find (id);
        return found != map->end() ? found->second : nullptr;
    }

    void MidiChannelRouter::setChannel (int id, std::shared_ptr<MidiChannel> channel)
    {
        const juce::ScopedLock sl (writeLock);
        auto copy = std::make_shared<ChannelMap> (*snapshot());
        copy->erase (id);
        copy->emplace (id, std::move (channel));
        std::atomic_store (&channels, std::shared_ptr<const ChannelMap> (std::move (copy)));
    }

    void MidiChannelRouter::removeChannel (int id)
    {
        const juce::ScopedLock sl (writeLock);
        auto copy = std::make_shared<ChannelMap> (*snapshot());
        copy->erase (id);
        std::atomic_store (&channels, std::shared_ptr<const ChannelMap> (std::move (copy)));
    }

    void MidiChannelRouter::getChannelIds (std::vector<int>& ids) const
    {
        for (auto& entry : *snapshot())
            ids.push_back (entry.first);
    }

    void MidiChannelRouter::noteOn (int id, int note, int velocity, int aux, bool second)
    {
        if (auto c = getChannel (id))
            c->noteOn (note, velocity, aux, second);
    }

    void MidiChannelRouter::noteOff (int id, int note, int velocity, int aux, bool second)
    {
        if (auto c = getChannel (id))
            c->noteOff (note, velocity, aux, second);
    }

    void MidiChannelRouter::programChange (int id, int program)
    {
        if (auto c = getChannel (id))
            c->programChange (program);
    }

    void MidiChannelRouter::controller (int id, int number, int value)
    {
        if (auto c = getChannel (id))
            c->controller (number, value);
    }

    void MidiChannelRouter::pitchBend (int id, int value, int aux, bool second)
    {
        if (auto c = getChannel (id))
            c->pitchBend (value, aux, second);
    }

    void MidiChannelRouter::auxEvent (int id, int a, int b)
    {
        if (auto c = getChannel (id))
            c->auxEvent (a, b);
    }

    void MidiChannelRouter::allNotesOff()
    {
        std::vector<int> ids;
        getChannelIds (ids);

        for (auto id : ids)
            if (auto c = getChannel (id))
                c->allNotesOff();
    }

    void MidiChannelRouter::resetPitchBend()
    {
        std::vector<int> ids;
        getChannelIds (ids);

        for (auto id : ids)
            pitchBend (id, 64, -1, false);
    }
}
