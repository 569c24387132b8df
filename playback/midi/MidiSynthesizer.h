#pragma once

#include <memory>

namespace pvl
{
    class MidiChannel;
    class Track;

    /** What the MIDI player asks of its synthesizer: a channel per played track. */
    class MidiSynthesizer
    {
    public:
        virtual ~MidiSynthesizer() = default;

        virtual void open() = 0;
        virtual void close() = 0;
        virtual bool isOpen() const = 0;
        virtual std::shared_ptr<MidiChannel> openChannel (std::shared_ptr<Track> track) = 0;
        virtual void closeChannel (const std::shared_ptr<MidiChannel>& channel) = 0;
        virtual bool hasChannelGraph (const std::shared_ptr<MidiChannel>& channel) const = 0;
    };
}
