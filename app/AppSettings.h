#pragma once

#include "app/ConfigManager.h"
#include "app/SettingsHost.h"

#include <juce_gui_extra/juce_gui_extra.h>
#include <atomic>
#include <cstdint>

namespace pvl
{
    /** The score side's persistent settings: the settings files (the main file, the instruments
        file, the recording file and the per-song files made on demand) and the four recent lists
        kept in the main file.

        All settings files lie in one folder, the maker's and product's folder inside the user's
        application data folder, and write themselves a few seconds after their last change.
        Operations run on the message thread; values may be read and written from any thread.
    */
    class AppSettings
    {
    public:
        //==============================================================================
        /** One settings file: an XML properties file that writes itself once its values have
            stayed unchanged for the save delay, measured on the process clock (plat::Clock).
        */
        class ConfigFile : public ConfigManager,
                           public juce::PropertiesFile
        {
        public:
            /** Reads the file at once (a missing file reads as empty); the options give the save delay. */
            ConfigFile (const juce::File& file, const juce::PropertiesFile::Options& options);

            /** Writes the file first if it has unsaved changes. */
            ~ConfigFile() override;

            juce::PropertySet& getProperties() override                 { return *this; }
            juce::PropertiesFile& getPropertiesFile() override          { return *this; }
            bool saveIfNeeded() override;
            juce::File getFile() const override                         { return juce::PropertiesFile::getFile(); }

            /** Stores an integer in decimal. */
            void setInt (juce::StringRef key, int value);

            /** Stores a boolean as 1 or 0. */
            void setBool (juce::StringRef key, bool value);

            /** True when the file has unsaved changes that have been left alone for the save delay. */
            bool isSaveDue() const;

            /** Writes the file if a save is due. A message-thread timer calls this while changes are
                pending; a test calls it after moving a manual clock on. */
            void checkTimedSave();

        private:
            void propertyChanged() override;

            struct SavePoll : juce::Timer
            {
                explicit SavePoll (ConfigFile& f) : owner (f) {}
                void timerCallback() override  { owner.checkTimedSave(); }
                ConfigFile& owner;
            };

            const int saveDelayMs;
            std::atomic<std::int64_t> lastChangeMs { 0 };
            SavePoll savePoll { *this };

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigFile)
        };

        //==============================================================================
        /** The most entries each recent list keeps. */
        static constexpr int maxRecentEntries = 25;

        /** How often a file with pending changes looks whether its save is due. */
        static constexpr int savePollIntervalMs = 250;

        /** The settings take their names, defaults and file options from the host, which must
            outlive them. */
        explicit AppSettings (SettingsHost& host);

        /** Destroys the settings files, each writing itself first when it has unsaved changes. */
        virtual ~AppSettings();

        //==============================================================================
        /** Creates the three fixed settings files, puts the defaults under the stored values of
            the main file and reads the recent lists. */
        void load();

        /** Reads the four recent lists from the main file, drops entries that no longer exist and,
            once, takes over the recent documents of the older product's settings. */
        void loadRecentLists();

        /** Writes the four recent lists into the main file and writes every file that changed. */
        void saveRecentLists();

        /** Writes the recent documents into the main file and drops the obsolete key mappings. */
        void storeRecentDocuments();

        /** Stores the recent documents and writes every file that changed (at shut-down). */
        void saveAll();

        /** Writes the settings' own defaults into a property set. */
        static void setDefaults (juce::PropertySet& properties);

        //==============================================================================
        /** The settings file of this name, made (and read) when it is not held yet. */
        ConfigFile* getConfigFile (const juce::String& name);

        /** The fixed files: the main file, the instruments file and the recording file (null before load). */
        ConfigFile* getMainFile() const noexcept            { return configFiles[0]; }
        ConfigFile* getInstrumentsFile() const noexcept     { return configFiles[1]; }
        ConfigFile* getRecordingFile() const noexcept       { return configFiles[2]; }

        /** The number of settings files held. */
        int getNumConfigFiles() const noexcept              { return configFiles.size(); }

        /** Where a settings file made with these options lies on disk; an empty file when the
            options name none. */
        static juce::File getSettingsFile (const juce::PropertiesFile::Options& options);

        static juce::String getMainSettingsName()           { return SettingsHost::defaultMainSettingsName; }
        static juce::String getInstrumentsSettingsName()    { return "Instrumets"; }
        static juce::String getRecordingSettingsName()      { return "Recording"; }

        //==============================================================================
        /** Puts a document (unless only its folder is wanted) and its folder at the front of the
            recent lists and stores them; documents in the temporary folder are not remembered. */
        void addRecentDocument (const juce::File& file, bool folderOnly);

        /** Puts the file's folder at the front of the recent export folders and stores the lists. */
        void addRecentExportFolder (const juce::File& file);

        /** Puts the file's folder at the front of the recent audio folders and stores the lists. */
        void addRecentAudioFolder (const juce::File& file);

        /** Adds the recent documents to a menu with ids from the base id upwards; answers how many. */
        int addRecentDocumentsToMenu (juce::PopupMenu& menu, int baseItemId, bool showFullPaths,
                                      bool dontAddNonExistentFiles = true);

        juce::RecentlyOpenedFilesList& getRecentDocuments() noexcept       { return recentDocuments; }
        juce::RecentlyOpenedFilesList& getRecentFolders() noexcept         { return recentFolders; }
        juce::RecentlyOpenedFilesList& getRecentExportFolders() noexcept   { return recentExportFolders; }
        juce::RecentlyOpenedFilesList& getRecentAudioFolders() noexcept    { return recentAudioFolders; }

    private:
        std::unique_ptr<ConfigFile> createConfigFile (const juce::String& name) const;
        void importOlderRecentDocuments();

        SettingsHost& host;
        juce::RecentlyOpenedFilesList recentDocuments, recentFolders, recentExportFolders, recentAudioFolders;
        juce::OwnedArray<ConfigFile> configFiles;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSettings)
    };
}
