#include "app/shell/SarnViewsHost.h"
#include "app/shell/PopupMenus.h"
#include "app/shell/SarnGlobal.h"
#include "score/views/DocEditorsBuilder.h"

namespace pvl
{
    void SarnViewsHost::install()
    {
        static SarnViewsHost host;
        SongViewsHost::setInstance (&host);
        DocEditorsBuilder::install();
    }

    bool SarnViewsHost::openFile (const juce::String& path)
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            return app->openFileInMainWindow (path);

        return false;
    }

    std::shared_ptr<SongDoc> SarnViewsHost::getCurrentDocument()
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            return app->getCurrentDocument();

        return SongViewsHost::getCurrentDocument();
    }

    juce::StringArray SarnViewsHost::getMenuBarNames (SongDoc* document)
    {
        if (auto* actions = PopupMenus::getCurrentActionManager (document))
            return PopupMenus::getMenuBarNames (*actions, document != nullptr);

        return {};
    }

    juce::PopupMenu SarnViewsHost::getMenuForName (SongDoc* document, const juce::String& name)
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            return PopupMenus::getMenuForName (document, app->getCommandManager(), name);

        return {};
    }

    void SarnViewsHost::handleDocumentMenuItem (SongDoc& document, int itemId)
    {
        if (! PopupMenus::handleMarkerChoice (document, itemId))
            PopupMenus::handleTrackChoice (document, itemId);
    }

    juce::AudioFormatManager& SarnViewsHost::getAudioFormatManager()
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            return app->getRegisteredAudioFormats();

        return SongViewsHost::getAudioFormatManager();
    }

    juce::ChangeBroadcaster* SarnViewsHost::getInstrumentManager()
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            return &app->getInstrumentManager();

        return nullptr;
    }

    cmn::LevelWatcher* SarnViewsHost::getMasterLevelWatcher()
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            return app->getMasterLevelWatcher().get();

        return nullptr;
    }

    bool SarnViewsHost::isLeftHandedFretboard()
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();
        return app != nullptr && ! app->isRightHandedFretboard();
    }

    bool SarnViewsHost::isColourCodedTabs()
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();
        return app != nullptr && app->isColourCodedTabs();
    }

    bool SarnViewsHost::is3dStringsReversed()
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();
        return app != nullptr && app->is3dStringsReversed();
    }
}
