#pragma once

#include "score/doc/FileFormat.h"

#include <memory>
#include <vector>

namespace pvl
{
    class InputStreamBase;
    class OutputStreamBase;
    struct SongReadHandle;
    class SongWriterHandle;

    /** The registry that every song file passes through: it owns one reader and one writer per
        format, tries the readers on the content of an opened stream in registration order (the
        first that accepts wins), picks a writer by format name, and builds the patterns and
        titles of the song and audio file choosers.

        Made once by the document factory and shared by every document. Message thread.
    */
    class FileFormatManager
    {
    public:
        /** Registers the readers and writers in their fixed order and builds the chooser texts. */
        FileFormatManager();
        virtual ~FileFormatManager();

        //==============================================================================
        /** Appends a reader (once: an object already registered is not added again) and
            rebuilds the chooser texts. */
        void addReader (std::shared_ptr<InputStreamBase> reader);

        /** Appends a writer (once) and rebuilds the chooser texts. */
        void addWriter (std::shared_ptr<OutputStreamBase> writer);

        const std::vector<std::shared_ptr<InputStreamBase>>& getReaders() const noexcept  { return readers; }
        const std::vector<std::shared_ptr<OutputStreamBase>>& getWriters() const noexcept { return writers; }

        //==============================================================================
        /** Reads the handle's stream with the first reader that accepts its content and fills
            the handle's song and format. Throws FileFormatException ("Unsupported file format",
            "Failed to read document") or LoadingCanceledByUserException. */
        void read (SongReadHandle& handle);

        /** Writes the handle's song with the first writer whose format name equals the handle's
            (ignoring case). Throws FileFormatException ("Unsupported file format", "Failed to
            write document"). */
        void write (SongWriterHandle& handle);

        /** Appends the format of every writer in registration order, skipping one whose name or
            extension is already in the list. */
        void getWriteFormats (juce::Array<FileFormat>& formats) const;

        //==============================================================================
        /** Asks for a song file to load or a name to save under; filter index 0 offers the
            native format, 1 the other writers' formats. Answers the full path, or empty. */
        juce::String browseForFile (bool forLoading, const juce::String& initialPath, int filterIndex);

        /** Asks for an audio file; answers its path only when the audio formats can open it. */
        juce::String browseForAudioFile (bool forLoading, const juce::String& initialPath);

        /** True for an existing file (not a folder) that one of the audio formats can read. */
        bool isAudioFile (const juce::String& path) const;

        /** The folder of the most recent document, else the user's documents folder. */
        juce::File getDefaultSongFolder() const;

        //==============================================================================
        /** The extension new songs are saved with, dot included (".song"). */
        const juce::String& getDefaultSaveExtension() const noexcept    { return defaultSaveExtension; }

        /** Wildcard of every format offered in the open dialog ("*.song;*.gpx;..."). */
        const juce::String& getLoadWildcard() const noexcept            { return loadWildcard; }

        /** Wildcard of the first writer's format ("*.song"), or "*" when there is none. */
        const juce::String& getNativeSaveWildcard() const noexcept      { return nativeSaveWildcard; }

        /** Wildcard of the other writers' formats, or "*" when there are none. */
        const juce::String& getExportWildcard() const noexcept          { return exportWildcard; }

        /** Descriptions of the open dialog's formats, one per offered extension ("GuitarPro 6 Files"). */
        const juce::StringArray& getLoadDescriptions() const noexcept   { return loadDescriptions; }

        static constexpr const char* loadTitle = "Load Song";
        static constexpr const char* saveTitle = "Save Song";
        static constexpr const char* loadAudioTitle = "Load Audio File";
        static constexpr const char* saveAudioTitle = "Save Audio File";

        /** The extension a saved audio file gets when none was typed. */
        static constexpr const char* defaultAudioSaveExtension = ".ogg";

    private:
        void registerFormats();
        void buildChooserTexts();

        std::vector<std::shared_ptr<InputStreamBase>> readers;
        std::vector<std::shared_ptr<OutputStreamBase>> writers;
        juce::String defaultSaveExtension, loadWildcard, nativeSaveWildcard, exportWildcard;
        juce::StringArray loadDescriptions;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileFormatManager)
    };
}
