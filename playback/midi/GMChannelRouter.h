#pragma once

#include "playback/midi/GMChannelRoute.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace pvl
{
    /** Puts the tracks of a song on General MIDI channels: drum tracks share the drum
        channel, every other track gets a channel for its notes and one for its effects, and
        no two melodic tracks share a channel. A channel a track asks for stays with it unless
        a later track claims it; the earlier track then moves to free channels.

        Made fresh for each file a writer writes and filled by GMChannelRouterConfigurator; the
        writer then looks each track up by its channel id. Not thread-safe; one writer at a time.
    */
    class GMChannelRouter
    {
    public:
        /** A router over the given number of ports of 16 channels. Free channels come from the
            first port while it has any; only then from the further ports (each without its
            drum channel), for formats whose channel tables span several ports. */
        explicit GMChannelRouter (int numPorts = 1) noexcept : ports (juce::jlimit (1, maxPorts, numPorts)) {}
        virtual ~GMChannelRouter() = default;

        /** The most ports a router spans. */
        static constexpr int maxPorts = 4;

        /** Enters the route: drums take the drum channel; a route with a first channel keeps
            it (a missing second channel becomes the first) and moves every earlier route that
            shares one of them; a route without one takes the lowest free channels. */
        void assignRoute (GMChannelRoute route, bool drums);

        /** The free channels (0..15 without the drum channel, ascending) that no route uses;
            a route equal to the given one does not count unless the given channel id is -1.
            When the first port has none, those of the further ports. */
        void getFreeChannels (const GMChannelRoute& route, std::vector<int>& freeChannels) const;

        /** The routes, other than ones equal to the given one, that share a channel with it. */
        void getConflictingRoutes (const GMChannelRoute& route, std::vector<GMChannelRoute>& conflicts) const;

        /** The routes in the order they were entered. A channel id may appear more than once;
            users take the first. */
        const std::vector<GMChannelRoute>& getRoutes() const noexcept  { return routes; }

        /** The first route with the channel id, or null. */
        const GMChannelRoute* findRoute (int channelId) const noexcept;

        /** Forgets every route. */
        void clear() noexcept                                           { routes.clear(); }

    private:
        void removeFirstEqual (const GMChannelRoute& route);

        /** The drum channel of any port. */
        static bool isDrumChannel (int channel) noexcept;

        bool isUsed (int channel, const GMChannelRoute& route) const;

        std::vector<GMChannelRoute> routes;
        int ports = 1;
    };
}
