#pragma once

#include "score/views/SongViewsHost.h"

namespace pvl
{
    /** The song views' host in the application: files open through the app-global object's
        open-file dispatcher into the main window, menus come from the popup menus, and the
        instrument manager, the master level watcher and the display preferences are the
        app-global object's. Every answer falls back to the default host's without an app-global
        object. Message thread only. */
    class SarnViewsHost : public SongViewsHost
    {
    public:
        /** Installs the application's host and the builder of the documents' editors. */
        static void install();

        bool openFile (const juce::String& path) override;
        std::shared_ptr<SongDoc> getCurrentDocument() override;
        juce::StringArray getMenuBarNames (SongDoc* document) override;
        juce::PopupMenu getMenuForName (SongDoc* document, const juce::String& name) override;
        void handleDocumentMenuItem (SongDoc& document, int itemId) override;
        juce::AudioFormatManager& getAudioFormatManager() override;
        juce::ChangeBroadcaster* getInstrumentManager() override;
        cmn::LevelWatcher* getMasterLevelWatcher() override;
        bool isLeftHandedFretboard() override;
        bool isColourCodedTabs() override;
        bool is3dStringsReversed() override;
    };
}
