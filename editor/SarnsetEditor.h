#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked editor of the song's plug-in sets. Its routing canvas is not built yet; it
        imports plug-in set files into the song and keeps the list of recently used ones. */
    class SarnsetEditor : public PlaceholderEditor
    {
    public:
        /** Main settings: the recent plug-in set files, newest first, joined with new lines. */
        static constexpr const char* recentFilesKey = "sarnspace.recent.files.x64";
        static constexpr int maxRecentFiles = 10;

        /** The title of the box that reports a file it cannot import. */
        static constexpr const char* importErrorTitle = "Plug-in chain load error";

        explicit SarnsetEditor (SongDoc& document);
        ~SarnsetEditor() override;

        /** Reads the file whole as text and, when there is any, has the document's command
            manager replace the song's plug-in set list by it (undoably) and puts the file first
            among the recent ones. A file that cannot be read, or is empty, is reported in a box
            and changes nothing. */
        void importFromFile (const juce::File& file);

        /** Shows the song's plug-in sets again, after the song's list was replaced. */
        void showSongPluginSet();

        /** The recent plug-in set files, newest first. */
        const juce::RecentlyOpenedFilesList& getRecentFiles() const noexcept   { return recentFiles; }

    private:
        void storeRecentFiles();

        juce::RecentlyOpenedFilesList recentFiles;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnsetEditor)
    };
}
