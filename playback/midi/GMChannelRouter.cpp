#include "playback/midi/GMChannelRouter.h"

#include <algorithm>

namespace pvl
{
    void GMChannelRouter::removeFirstEqual (const GMChannelRoute& route)
    {
        auto found = std::find (routes.begin(), routes.end(), route);

        if (found != routes.end())
            routes.erase (found);
    }

    void GMChannelRouter::assignRoute (GMChannelRoute route, bool drums)
    {
        removeFirstEqual (route);

        std::vector<GMChannelRoute> conflicts;

        if (drums)
        {
            // Every drum track shares the drum channel; none of them moves another route.
            route.channel1 = GMChannelRoute::drumChannel;
            route.channel2 = GMChannelRoute::drumChannel;
        }
        else if (route.channel1 >= 0 && ! isDrumChannel (route.channel1) && ! isDrumChannel (route.channel2))
        {
            if (route.channel2 < 0)
                route.channel2 = route.channel1;

            getConflictingRoutes (route, conflicts);
        }
        else
        {
            // No stored channels, or a melodic request for a drum channel: drum routes never
            // move, so the request takes free channels.
            std::vector<int> freeChannels;
            getFreeChannels (route, freeChannels);

            route.channel1 = freeChannels.empty() ? -1 : freeChannels[0];
            route.channel2 = freeChannels.size() >= 2 ? freeChannels[1] : route.channel1;
        }

        routes.push_back (route);

        for (auto conflict : conflicts)
        {
            removeFirstEqual (conflict);
            assignRoute (GMChannelRoute (conflict.channelId, -1, -1), false);
        }
    }

    bool GMChannelRouter::isDrumChannel (int channel) noexcept
    {
        return channel >= 0 && channel % GMChannelRoute::numChannels == GMChannelRoute::drumChannel;
    }

    bool GMChannelRouter::isUsed (int channel, const GMChannelRoute& route) const
    {
        return std::any_of (routes.begin(), routes.end(), [&] (const GMChannelRoute& r)
        {
            if (r == route && route.channelId != -1)
                return false;

            return r.usesChannel (channel);
        });
    }

    void GMChannelRouter::getFreeChannels (const GMChannelRoute& route, std::vector<int>& freeChannels) const
    {
        freeChannels.clear();

        for (int channel = 0; channel < GMChannelRoute::numChannels; ++channel)
            if (channel != GMChannelRoute::drumChannel && ! isUsed (channel, route))
                freeChannels.push_back (channel);

        if (! freeChannels.empty())
            return;

        for (int channel = GMChannelRoute::numChannels; channel < ports * GMChannelRoute::numChannels; ++channel)
            if (channel % GMChannelRoute::numChannels != GMChannelRoute::drumChannel && ! isUsed (channel, route))
                freeChannels.push_back (channel);
    }

    void GMChannelRouter::getConflictingRoutes (const GMChannelRoute& route, std::vector<GMChannelRoute>& conflicts) const
    {
        conflicts.clear();

        for (const auto& r : routes)
        {
            if (r == route)
                continue;

            if (r.usesChannel (route.channel1) || r.usesChannel (route.channel2))
                conflicts.push_back (r);
        }
    }

    const GMChannelRoute* GMChannelRouter::findRoute (int channelId) const noexcept
    {
        for (const auto& r : routes)
            if (r.channelId == channelId)
                return &r;

        return nullptr;
    }
}
