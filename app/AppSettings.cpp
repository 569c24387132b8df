#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "app/Version.h"
#include "platform/Clock.h"

namespace pvl
{
    namespace
    {
        // The product these settings grew out of, whose recent documents are taken over once.
        constexpr const char* olderProductName = "Plovane";
        constexpr int olderRecentEntries = 10;

        // Remembers in the main file that the older product's recent documents were taken over,
        // so that documents the user has since dropped do not come back at every start.
        constexpr const char* olderSettingsImportedKey = "older.settings.imported";

        juce::PropertiesFile::Options withoutOwnTimer (juce::PropertiesFile::Options options)
        {
            // The timed save is ours (it follows plat::Clock); JUCE's own timer stays off.
            options.millisecondsBeforeSaving = -1;
            return options;
        }

        // The paths of a stored list that name existing files or folders, in order. Paths are
        // checked before they become juce::File objects, since a damaged settings file may hold
        // anything.
        juce::StringArray existingPaths (const juce::StringArray& paths)
        {
            juce::StringArray result;

            for (const auto& path : paths)
                if (juce::File::isAbsolutePath (path) && juce::File (path).exists())
                    result.add (path);

            return result;
        }

        void restoreExisting (juce::RecentlyOpenedFilesList& list, const juce::String& stored)
        {
            list.restoreFromString (existingPaths (juce::StringArray::fromLines (stored)).joinIntoString ("\n"));
        }

        bool isInTemporaryFolder (const juce::File& file)
        {
            return file.getParentDirectory().getFullPathName()
                == juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
        }
    }

    //==============================================================================
    AppSettings::ConfigFile::ConfigFile (const juce::File& file, const juce::PropertiesFile::Options& options)
        : juce::PropertiesFile (file, withoutOwnTimer (options)),
          saveDelayMs (options.millisecondsBeforeSaving)
    {
    }

    AppSettings::ConfigFile::~ConfigFile()
    {
        savePoll.stopTimer();
    }

    bool AppSettings::ConfigFile::saveIfNeeded()
    {
        const juce::ScopedLock sl (getLock());
        return juce::PropertiesFile::saveIfNeeded();
    }

    void AppSettings::ConfigFile::setInt (juce::StringRef key, int value)
    {
        getProperties().setValue (key, value);
    }

    void AppSettings::ConfigFile::setBool (juce::StringRef key, bool value)
    {
        getProperties().setValue (key, value);
    }

    void AppSettings::ConfigFile::propertyChanged()
    {
        // Called with the property set's lock held, on whichever thread changed the value.
        juce::PropertiesFile::propertyChanged();

        if (saveDelayMs == 0)
        {
            juce::PropertiesFile::saveIfNeeded();
        }
        else if (saveDelayMs > 0)
        {
            lastChangeMs = plat::Clock::get().getMilliseconds();

            if (! savePoll.isTimerRunning())
                savePoll.startTimer (savePollIntervalMs);
        }
    }

    bool AppSettings::ConfigFile::isSaveDue() const
    {
        const juce::ScopedLock sl (getLock());
        return saveDelayMs >= 0
            && needsToBeSaved()
            && plat::Clock::get().getMilliseconds() - lastChangeMs.load() >= saveDelayMs;
    }

    void AppSettings::ConfigFile::checkTimedSave()
    {
        const juce::ScopedLock sl (getLock());

        if (! needsToBeSaved())
        {
            savePoll.stopTimer();
            return;
        }

        if (! isSaveDue())
            return;

        // One attempt per change: a file that cannot be written keeps its values in memory and
        // is tried again after the next change or at shut-down.
        savePoll.stopTimer();
        juce::PropertiesFile::saveIfNeeded();
    }

    //==============================================================================
    AppSettings::AppSettings (SettingsHost& h) : host (h)
    {
        for (auto* list : { &recentDocuments, &recentFolders, &recentExportFolders, &recentAudioFolders })
            list->setMaxNumberOfItems (maxRecentEntries);
    }

    AppSettings::~AppSettings()
    {
        configFiles.clear();
    }

    juce::File AppSettings::getSettingsFile (const juce::PropertiesFile::Options& options)
    {
        const auto name = juce::File::createLegalFileName (options.applicationName);

        if (name.isEmpty() || name == "." || name == "..")
            return {};

        auto folder = juce::File::getSpecialLocation (options.commonToAllUsers ? juce::File::commonApplicationDataDirectory
                                                                               : juce::File::userApplicationDataDirectory);

        // The folder name may be written with either separator; each part is one folder level.
        for (const auto& part : juce::StringArray::fromTokens (options.folderName, "/\\", {}))
        {
            const auto legal = juce::File::createLegalFileName (part);

            if (legal.isNotEmpty() && legal != "." && legal != "..")
                folder = folder.getChildFile (legal);
        }

        const auto suffix = options.filenameSuffix.trimCharactersAtStart (".");
        return folder.getChildFile (suffix.isEmpty() ? name : name + "." + suffix);
    }

    std::unique_ptr<AppSettings::ConfigFile> AppSettings::createConfigFile (const juce::String& name) const
    {
        const auto options = host.getSettingsOptions (name, SettingsKeys::settingsSuffix);
        return std::make_unique<ConfigFile> (getSettingsFile (options), options);
    }

    //==============================================================================
    void AppSettings::load()
    {
        configFiles.clear();
        configFiles.add (createConfigFile (host.getMainSettingsName()));
        configFiles.add (createConfigFile (getInstrumentsSettingsName()));
        configFiles.add (createConfigFile (getRecordingSettingsName()));

        auto& mainFile = *getMainFile();
        host.addDefaultSettings (mainFile);
        setDefaults (mainFile);

        // Stored values replace the defaults just written; keys the file lacks keep them.
        mainFile.reload();

        loadRecentLists();
    }

    void AppSettings::setDefaults (juce::PropertySet& properties)
    {
        properties.setValue (SettingsKeys::appColourTheme, 2);
        properties.setValue (SettingsKeys::editorViewType, 2);
        properties.setValue (SettingsKeys::appShowSplash, true);
        properties.setValue (SettingsKeys::colorCodedStrings, true);
        properties.setValue (SettingsKeys::checkUpdatesOnStartup, true);
    }

    void AppSettings::loadRecentLists()
    {
        auto* mainFile = getMainFile();

        if (mainFile == nullptr)
            return;

        restoreExisting (recentDocuments,     mainFile->getValue (SettingsKeys::recentDocsList));
        restoreExisting (recentFolders,       mainFile->getValue (SettingsKeys::recentFolderList));
        restoreExisting (recentExportFolders, mainFile->getValue (SettingsKeys::recentExportFolderList));
        restoreExisting (recentAudioFolders,  mainFile->getValue (SettingsKeys::recentAudioFolderList));

        importOlderRecentDocuments();
    }

    void AppSettings::importOlderRecentDocuments()
    {
        auto& mainFile = *getMainFile();

        if (mainFile.getBoolValue (olderSettingsImportedKey, false))
            return;

        auto options = host.getSettingsOptions (olderProductName, SettingsKeys::settingsSuffix);
        options.folderName = options.folderName.replace (cmn::Version().folderName, olderProductName);
        options.doNotSave = true;
        options.millisecondsBeforeSaving = -1;

        const auto olderFile = getSettingsFile (options);

        if (! olderFile.existsAsFile())
            return;

        const juce::PropertiesFile older (olderFile, options);

        if (! older.isValidFile())
            return;

        auto olderDocuments = juce::StringArray::fromLines (older.getValue (SettingsKeys::recentDocsList));
        olderDocuments.removeRange (olderRecentEntries, olderDocuments.size());

        for (const auto& path : existingPaths (olderDocuments))
            recentDocuments.addFile (juce::File (path));

        // The list and the mark go into the main file together, so that neither a crash nor a
        // second start can take the older documents over twice or lose them.
        mainFile.setValue (SettingsKeys::recentDocsList, recentDocuments.toString());
        mainFile.setValue (olderSettingsImportedKey, true);
    }

    void AppSettings::saveRecentLists()
    {
        if (auto* mainFile = getMainFile())
        {
            mainFile->setValue (SettingsKeys::recentDocsList,         recentDocuments.toString());
            mainFile->setValue (SettingsKeys::recentFolderList,       recentFolders.toString());
            mainFile->setValue (SettingsKeys::recentExportFolderList, recentExportFolders.toString());
            mainFile->setValue (SettingsKeys::recentAudioFolderList,  recentAudioFolders.toString());
        }

        for (int i = configFiles.size(); --i >= 0;)
            configFiles.getUnchecked (i)->saveIfNeeded();
    }

    void AppSettings::storeRecentDocuments()
    {
        if (auto* mainFile = getMainFile())
        {
            mainFile->setValue (SettingsKeys::recentDocsList, recentDocuments.toString());
            mainFile->removeValue (SettingsKeys::keyMappings);
        }
    }

    void AppSettings::saveAll()
    {
        storeRecentDocuments();

        for (int i = configFiles.size(); --i >= 0;)
            configFiles.getUnchecked (i)->saveIfNeeded();
    }

    //==============================================================================
    AppSettings::ConfigFile* AppSettings::getConfigFile (const juce::String& name)
    {
        const auto fileName = juce::File::createLegalFileName (name);

        for (int i = configFiles.size(); --i >= 0;)
        {
            auto* file = configFiles.getUnchecked (i);

            if (file->getFile().getFileNameWithoutExtension() == fileName)
                return file;
        }

        return configFiles.add (createConfigFile (name));
    }

    //==============================================================================
    void AppSettings::addRecentDocument (const juce::File& file, bool folderOnly)
    {
        if (isInTemporaryFolder (file))
            return;

        if (! folderOnly)
            recentDocuments.addFile (file);

        recentFolders.addFile (file.getParentDirectory());
        saveRecentLists();
    }

    void AppSettings::addRecentExportFolder (const juce::File& file)
    {
        recentExportFolders.addFile (file.getParentDirectory());
        saveRecentLists();
    }

    void AppSettings::addRecentAudioFolder (const juce::File& file)
    {
        recentAudioFolders.addFile (file.getParentDirectory());
        saveRecentLists();
    }

    int AppSettings::addRecentDocumentsToMenu (juce::PopupMenu& menu, int baseItemId, bool showFullPaths,
                                               bool dontAddNonExistentFiles)
    {
        return recentDocuments.createPopupMenuItems (menu, baseItemId, showFullPaths, dontAddNonExistentFiles);
    }
}
