#pragma once

namespace pvl
{
    /** Where one track plays on General MIDI channels: the key of its channel description,
        the channel of its notes and the channel of its effects (0..15, 9 being the drum
        channel; -1 where none is assigned). A small value, copied freely.
    */
    class GMChannelRoute
    {
    public:
        /** A route that holds -1 in all three fields. */
        GMChannelRoute() = default;

        GMChannelRoute (int channelId, int channel1, int channel2) noexcept
            : channelId (channelId), channel1 (channel1), channel2 (channel2) {}

        virtual ~GMChannelRoute() = default;

        GMChannelRoute (const GMChannelRoute&) = default;
        GMChannelRoute& operator= (const GMChannelRoute&) = default;

        /** Equal when all three fields are equal. */
        bool operator== (const GMChannelRoute& other) const noexcept
        {
            return channelId == other.channelId && channel1 == other.channel1 && channel2 == other.channel2;
        }

        bool operator!= (const GMChannelRoute& other) const noexcept    { return ! operator== (other); }

        /** True when the route uses the channel as its first or second channel. */
        bool usesChannel (int channel) const noexcept   { return channel >= 0 && (channel1 == channel || channel2 == channel); }

        /** The General MIDI drum channel. */
        static constexpr int drumChannel = 9;

        /** The number of channels of one port. */
        static constexpr int numChannels = 16;

        int channelId = -1;     ///< the description's id: the track's position in its song plus 1
        int channel1 = -1;      ///< the channel of the track's notes
        int channel2 = -1;      ///< the channel of the track's effects
    };
}
