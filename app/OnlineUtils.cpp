#include "app/OnlineUtils.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <mutex>

namespace cmn
{
    namespace
    {
        constexpr int maxRedirects = 5;

        struct ServerLookup
        {
            std::mutex lock;
            std::condition_variable searchEnded;
            juce::StringArray candidates { OnlineUtils::getDefaultServerCandidates() };
            juce::StringArray probeSites { OnlineUtils::getDefaultProbeSites() };
            juce::String chosen;            // empty until a search has ended
            bool searching = false;
            juce::uint32 generation = 0;    // changes when the endpoints are replaced
        };

        ServerLookup& getLookup()
        {
            static ServerLookup lookup;
            return lookup;
        }

        juce::String findServer (const juce::StringArray& candidates)
        {
            for (auto& candidate : candidates)
                if (OnlineUtils::canConnect (juce::URL (candidate + OnlineUtils::probeFilePath),
                                             OnlineUtils::serverProbeTimeoutMs))
                    return candidate;

            return candidates[0];
        }
    }

    bool OnlineUtils::canConnect (const juce::URL& url, int timeoutMs)
    {
        auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                 .withConnectionTimeoutMs (timeoutMs)
                                                 .withNumRedirectsToFollow (maxRedirects));
        return stream != nullptr;
    }

    juce::String OnlineUtils::getServerBaseUrl()
    {
        auto& lookup = getLookup();
        std::unique_lock<std::mutex> lock (lookup.lock);

        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            // Probing can take seven seconds: the user interface must not wait for it.
            return lookup.chosen.isNotEmpty() ? lookup.chosen : lookup.candidates[0];
        }

        lookup.searchEnded.wait (lock, [&] { return lookup.chosen.isNotEmpty() || ! lookup.searching; });

        if (lookup.chosen.isNotEmpty())
            return lookup.chosen;

        lookup.searching = true;
        const auto candidates = lookup.candidates;
        const auto generation = lookup.generation;

        lock.unlock();
        const auto found = findServer (candidates);
        lock.lock();

        lookup.searching = false;

        if (generation == lookup.generation)
            lookup.chosen = found;

        lookup.searchEnded.notify_all();
        return found;
    }

    bool OnlineUtils::isInternetReachable()
    {
        juce::StringArray sites;
        {
            auto& lookup = getLookup();
            const std::lock_guard<std::mutex> lock (lookup.lock);
            sites = lookup.probeSites;
        }

        for (auto& site : sites)
            if (canConnect (juce::URL (site), siteProbeTimeoutMs))
                return true;

        return false;
    }

    juce::String OnlineUtils::getNoConnectionMessage (bool internetIsReachable)
    {
        if (internetIsReachable)
            return "Your internet connection seems to be OK, but our webserver didn't respond... "
                   "This is most likely a temporary problem, so try again in a few minutes, "
                   "but if it persists, please contact us for support!";

        return "No internet sites seem to be accessible from your computer. Before trying again, "
               "please check that your network is working correctly, and make sure that any "
               "firewall/security software installed on your machine isn't blocking your web connection.";
    }

    void OnlineUtils::setEndpoints (const juce::StringArray& serverCandidates, const juce::StringArray& probeSites)
    {
        auto& lookup = getLookup();
        const std::lock_guard<std::mutex> lock (lookup.lock);
        lookup.candidates = serverCandidates;
        lookup.probeSites = probeSites;
        lookup.chosen = {};
        ++lookup.generation;
    }

    juce::StringArray OnlineUtils::getDefaultServerCandidates()
    {
        return { "https://www.quendrasarn.com", "https://www.quendrasarn.net", "https://www.quendrasarn.org",
                 "https://www.quendrasarn.eu",  "https://www.quendrasarn.de",  "https://www.quendrasarn.info",
                 "https://www.quendrasarn.co.uk" };
    }

    juce::StringArray OnlineUtils::getDefaultProbeSites()
    {
        return { "http://www.google.com", "http://www.bing.com", "http://www.wikipedia.org", "https://www.cloudflare.com" };
    }
}
