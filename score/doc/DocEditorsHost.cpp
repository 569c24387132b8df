#include "score/doc/DocEditorsHost.h"

#include <mutex>

namespace pvl
{
    namespace
    {
        std::mutex& hostMutex()
        {
            static std::mutex mutex;
            return mutex;
        }

        std::shared_ptr<DocEditorsHost>& installedHost()
        {
            static std::shared_ptr<DocEditorsHost> host;
            return host;
        }
    }

    void DocEditorsHost::setInstance (std::shared_ptr<DocEditorsHost> host)
    {
        const std::lock_guard<std::mutex> lock (hostMutex());
        installedHost() = std::move (host);
    }

    std::shared_ptr<DocEditorsHost> DocEditorsHost::getInstance()
    {
        const std::lock_guard<std::mutex> lock (hostMutex());
        return installedHost();
    }

    bool DocEditorsHost::toggleScoreSwitch (SongDoc&, ScoreSwitch)
    {
        return false;
    }

    bool DocEditorsHost::isScoreSwitchOn (SongDoc&, ScoreSwitch)
    {
        return false;
    }

    void DocEditorsHost::showSongPluginSet (SongDoc&)
    {
    }
}
