#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** Finds the product's web server and explains a failed connection to the user.

        The server answers under several alternative addresses; the first lookup probes them in
        order and every later one reuses the answer. The probing functions block their caller,
        so they belong on background threads.
    */
    class OnlineUtils
    {
    public:
        virtual ~OnlineUtils() = default;

        /** True when the address gives back a stream within the connection time-out (up to 5 redirections). */
        static bool canConnect (const juce::URL& url, int timeoutMs);

        /** The base address of the product's web server (scheme and host, no trailing slash).
            The first call probes the candidates, later calls and concurrent callers get its answer.
            On the message thread it never probes: before the answer is known it gives the
            fallback address without settling on it. */
        static juce::String getServerBaseUrl();

        /** True when any of the public probe sites answers (tried in order, 2 s each). */
        static bool isInternetReachable();

        /** The text to show after a failed request, depending on whether the internet answers. */
        static juce::String getNoConnectionMessage (bool internetIsReachable);

        //==============================================================================
        /** Replaces the server candidates (the first is also the fallback) and the public probe
            sites, and forgets the chosen server; for tests and for builds that use other servers. */
        static void setEndpoints (const juce::StringArray& serverCandidates, const juce::StringArray& probeSites);

        /** The product's own server candidates, fallback first. */
        static juce::StringArray getDefaultServerCandidates();

        /** The public sites that tell whether the internet is reachable. */
        static juce::StringArray getDefaultProbeSites();

        /** The file requested from each server candidate. */
        static constexpr const char* probeFilePath = "/_check_online.txt";

        /** Connection time-outs of the server search and of the public sites. */
        static constexpr int serverProbeTimeoutMs = 1000;
        static constexpr int siteProbeTimeoutMs = 2000;

    private:
        OnlineUtils() = default;
    };
}
