#include "app/LatestVersionChecker.h"

namespace cmn
{
    LatestVersionChecker::LatestVersionChecker (const juce::String& address, Listener* resultListener)
        : feedAddress (address), listener (resultListener)
    {
    }

    void LatestVersionChecker::setResult (bool newerFound, bool mayBeOffered)
    {
        newerVersionFound = newerFound;
        updateMayBeOffered = mayBeOffered;

        if (listener != nullptr)
            listener->versionCheckFinished (*this);
    }

    bool LatestVersionChecker::offerUpdate()
    {
        ++numOffers;

        const juce::URL url (feedAddress);
        const auto scheme = feedAddress.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

        if ((scheme != "http" && scheme != "https") || url.getDomain().isEmpty())
            return false;

        return url.launchInDefaultBrowser();
    }
}
