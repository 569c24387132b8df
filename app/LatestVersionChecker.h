#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** Looks for a newer version of the application in the update feed and offers it.

        The least form the main windows need until the online services are built: it keeps the
        feed address and the two result flags, tells its listener when a result arrives, and
        offers the update by opening the feed address for the user.
    */
    class LatestVersionChecker
    {
    public:
        /** Told when a check has finished; the checker holds the result flags. */
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void versionCheckFinished (LatestVersionChecker& checker) = 0;
        };

        LatestVersionChecker (const juce::String& feedAddress, Listener* listener);
        virtual ~LatestVersionChecker() = default;

        /** The address of the update feed. */
        const juce::String& getFeedAddress() const noexcept         { return feedAddress; }

        /** A newer version was found; it may be offered to the user. */
        bool isNewerVersionFound() const noexcept                   { return newerVersionFound; }
        bool mayOfferUpdate() const noexcept                        { return updateMayBeOffered; }

        /** Stores a check's result and tells the listener. */
        void setResult (bool newerFound, bool mayBeOffered);

        /** Offers the update to the user: opens the feed address in the browser when it is an
            absolute http(s) address. Answers whether it was opened. */
        virtual bool offerUpdate();

        /** The number of times the update was offered. */
        int getNumOffers() const noexcept                           { return numOffers; }

    private:
        juce::String feedAddress;
        Listener* listener = nullptr;
        bool newerVersionFound = false, updateMayBeOffered = false;
        int numOffers = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LatestVersionChecker)
    };
}
