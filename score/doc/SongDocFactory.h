#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace pvl
{
    class SongDoc;
    class Song;
    class SongFactory;
    class SongManager;
    class FileFormatManager;

    /** The application-wide maker of song documents: it opens a file (or asks for one), starts
        a new song from one of the blank-song templates, or starts one around an audio file. It
        owns what every document shares: the format registry, the model factory and the song
        manager.

        While it makes a document it holds the process-wide audio hold counter up, so that the
        audio graphs skip their processing meanwhile. Message thread.
    */
    class SongDocFactory
    {
    public:
        /** One blank-song template: the instrument of its score track, its name and its icon. */
        struct Template
        {
            int instrument = 0;
            juce::String name;
            std::unique_ptr<juce::Drawable> icon;
        };

        /** What a blank-song template is made of: the instrument of its score track and the
            resource id of its icon. */
        struct TemplateSpec
        {
            int instrument;
            int iconId;
        };

        /** The blank-song templates in menu order. */
        static constexpr std::array<TemplateSpec, 9> templateSpecs { {
            { 26, 1537 }, { 28, 1539 }, { 34, 1536 }, { 30, 1540 }, { 31, 1541 },
            { 26, 1538 }, { 1, 1543 }, { 3, 1544 }, { 0, 1533 }
        } };

        /** The instrument of the template that audio songs start from (steel-string guitar). */
        static constexpr int audioTemplateInstrument = 26;

        /** Creates the format registry, the model factory and the song manager. */
        SongDocFactory();
        virtual ~SongDocFactory();

        //==============================================================================
        /** A new document around the song, sharing the registry, factory and song manager. */
        std::shared_ptr<SongDoc> makeDocument (std::shared_ptr<Song> song);

        /** Opens the file (or asks for one when the path is empty); empty on failure, which
            the document has reported itself. */
        std::shared_ptr<SongDoc> openDocument (const juce::String& path, bool remember);

        /** A new song from the template at the index: eight 4/4 measures and one score track
            for the template's instrument. An index past the list gives the factory's empty song. */
        std::shared_ptr<SongDoc> newFromTemplate (int templateIndex);

        /** A new song from the audio template with the audio file as its backing audio; empty
            when the file cannot be used. */
        std::shared_ptr<SongDoc> createFromAudio (const juce::String& audioPath);

        //==============================================================================
        /** Fills the template list; called whenever the colour theme is set, so that the icons
            follow the theme. */
        void buildTemplates();

        /** The index of the first template of the audio instrument, or -1. */
        int findAudioTemplate() const;

        int getTemplateCount() const noexcept                           { return templates.size(); }
        int getTemplateInstrument (int index) const;
        const Template* getTemplate (int index) const                   { return templates[index]; }

        /** The name the application's new-song operation knows newFromTemplate by. */
        std::shared_ptr<SongDoc> newDocument (int templateIndex)        { return newFromTemplate (templateIndex); }

        //==============================================================================
        juce::String browseForFile (bool forLoading, const juce::String& initialPath, int filterIndex);
        juce::String browseForAudio (bool forLoading, const juce::String& initialPath);
        bool isAudioFile (const juce::String& path) const;

        const std::shared_ptr<FileFormatManager>& getFormatRegistry() const noexcept { return formatRegistry; }
        const std::shared_ptr<SongFactory>& getSongFactory() const noexcept          { return songFactory; }
        const std::shared_ptr<SongManager>& getSongManager() const noexcept          { return songManager; }

        //==============================================================================
        /** The process-wide audio hold counter: while it is not zero the audio graphs skip
            their processing. Read from the audio threads. */
        static std::atomic<int>& getAudioHoldCounter() noexcept;

        /** Fills a song as a new blank song for the instrument: eight 4/4 measures at 120, one
            score track and one plug-in set. */
        static void initNewSong (SongManager& manager, Song& song, int instrument);

    private:
        /** Raises the audio hold counter and shows the wait cursor for its lifetime. */
        struct CreationScope
        {
            explicit CreationScope (bool withWaitCursor);
            ~CreationScope();
            const bool waitCursor;
        };

        std::shared_ptr<FileFormatManager> formatRegistry;
        std::shared_ptr<SongFactory> songFactory;
        std::shared_ptr<SongManager> songManager;
        juce::OwnedArray<Template> templates;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDocFactory)
    };
}
