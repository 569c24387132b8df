#include "app/shell/SarnViewsHost.h"
#include "app/shell/PopupMenus.h"
#include "app/shell/SarnGlobal.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"
#include "score/views/DocEditorsBuilder.h"
#include "score/views/TableTracksEditor.h"
#include "score/views/Tablature.h"

namespace pvl
{
    void SarnViewsHost::install()
    {
        static SarnViewsHost host;
        SongViewsHost::setInstance (&host);
        DocEditorsBuilder::install();

        // A right click on the score outside the editing state shows the application's edit
        // menu; one on the track table the document's track menu.
        Tablature::setEditMenuFiller ([] (SongDoc& document, juce::PopupMenu& menu)
        {
            if (auto* commands = SarnGlobal::getCommandManagerOf())
                PopupMenus::fillEditMenu (&document, *commands, menu, document.getActionManager().getMask());
        });

        TableTracksEditor::setDocumentMenuHandler ([] (SongDoc& document, juce::Component&)
        {
            PopupMenus::showTrackPopup (document);
        });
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
