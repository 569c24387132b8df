#pragma once

#include "app/AppBase.h"
#include "app/AppSettings.h"
#include "app/SarnCmdLineParser.h"
#include "app/SettingsHost.h"
#include "app/shell/services/MasterLevelWatcher.h"
#include "app/shell/services/PluginWindowsManager.h"
#include "app/shell/services/RegisteredPluginList.h"
#include "platform/DesktopRegistration.h"
#include "playback/midi/InstrumentManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace plat
{
    class InstanceSocket;
}

namespace cmn
{
    class SysErrorHandler;
}

namespace pvl
{
    class ActionManager;
    class RecoveryCopy;
    class Appearance;
    class LanguageManager;
    class PlgHostInstance;
    class SarnDocumentHost;
    class SarnFrameWindow;
    class SarnVornAppAdapter;
    class SongDoc;
    class SongDocFactory;
    class VornPluginInstance;

    /** The one app-global object of the process: the application's own cmn::AppBase.

        The application object forwards every JUCE application callback to it, and every subsystem
        reaches it through getInstance() for the settings, the log, the plug-in list and hosts, the
        instrument manager, the main window and the audio device. It owns the application-wide
        services for the lifetime of the process, creates them in a fixed start-up order with each
        step in the application log, and releases them in order at shut-down.

        getInstance() and getInstanceWithoutCreating() may be called from any thread; everything
        else runs on the message thread.
    */
    class SarnGlobal final : public cmn::AppBase,
                             public SettingsHost,
                             public juce::ChangeListener
    {
    public:
        //==============================================================================
        /** The app-global object, made on first use; null when asked from inside its construction. */
        static SarnGlobal* getInstance();

        /** The app-global object or null, without creating it. */
        static SarnGlobal* getInstanceWithoutCreating() noexcept;

        /** Deletes the app-global object, if there is one. */
        static void deleteInstance();

        //==============================================================================
        static constexpr const char* logFileName = "_app";
        static constexpr const char* logFileExtension = "log";
        static constexpr const char* crashedLogFileName = "_app.crashed";
        static constexpr const char* crashedPluginsFileName = "recently.crashed.plugins.list";
        static constexpr const char* busyWindowMessage = "Initialize...";
        static constexpr const char* masterLevelWatcherName = "Master output level";
        static constexpr const char* vornDeviceName = "Ridu Zuder";
        static constexpr const char* noSavedDeviceStateEvent = "no saved, use defaults";
        static constexpr const char* newSongBusyTitle = "Creating a new song...";
        static constexpr const char* newSongError = "Unable to create new song";
        static constexpr int imageCacheTimeoutMs = 30000;
        static constexpr int masterLevelChannels = 2;

        /** A master level at or below this (in decibels) silences the output. */
        static constexpr double masterLevelFloorDecibels = -100.0;

        /** The menu order of plug-ins until the settings give one (juce::KnownPluginList::SortMethod). */
        static constexpr int defaultPluginSortOrder = 3;

        /** Settings keys of the app-global object. */
        static constexpr const char* releaseAudioInBackgroundKey = "release.audio.in.background";

        /** Open flags of openFile, handed on to the main client window. */
        static constexpr int openWithoutRemembering = 0x4;      ///< no recent-list entry; unmodified after loading
        static constexpr int openDeletingFile = 0x20;           ///< the file is deleted after loading, or when it cannot be opened
        static constexpr int openForgettingFileName = 0x100;    ///< the document becomes untitled and modified
        static constexpr int openRecoveryCopy = openWithoutRemembering | openDeletingFile | openForgettingFileName;

        /** The extensions that openFile tells apart, without the dot. */
        static constexpr const char* pluginSetExtension = "qnplgs";
        static constexpr const char* vornPresetExtension = "qnvorn";
        static constexpr const char* vornBackupExtension = "qnvorn_Backup";
        static constexpr const char* recoveryCopyExtension = "crash_restore";

        /** What openFile makes of a file. */
        enum class FileKind
        {
            pluginSet,      ///< loaded into the current song's plug-in host
            vornPreset,     ///< a Vorn preset or presets backup: only logged
            audio,          ///< a new song around the audio
            song            ///< opened by the document factory
        };

        /** How long a start with the restart option waits for the running instance to end. */
        static constexpr int restartClaimTimeoutMs = 10000;

        //==============================================================================
        // cmn::AppBase
        void startUp() override;
        void shutDown() override;

        /** The single-instance rule, asked before start-up: answers whether this process goes on
            starting. The first start owns the user's instance socket and listens on it. A later
            start hands its command line to the running instance and ends, or, with the restart
            option, hands it over (which ends the running instance) and takes the socket once it
            is free. When no socket can be had, or the running instance does not answer, this
            process runs alone and logs why. */
        bool moreThanOneInstanceAllowed() override;

        /** A command line handed over by a later start: with the restart option this process
            ends at once with exit code 1; otherwise the main window comes to the front and the
            first named file that opens is shown. */
        void anotherInstanceStarted (const juce::String& commandLine) override;
        void foregroundChanged (bool isInFront) override;
        int getResourceCount() const override;
        int setColourTheme (int theme, bool save) override;
        juce::String getCompanyName() const override;
        juce::String getMainSettingsName() const override           { return SettingsHost::defaultMainSettingsName; }
        void addDefaultSettings (juce::PropertySet& settings) override;
        std::unique_ptr<juce::TopLevelWindow> createMainWindow (const juce::String& commandLine) override;
        void refreshMenuBar() override                              {}
        bool canDismissModalComponent (juce::Component* component) override;
        bool invokeCommand (int commandId, bool asynchronously) override;
        juce::PropertiesFile* getSettings() override;

        // juce::ChangeListener: the plug-in list changed
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

        //==============================================================================
        /** Writes the stored device request and the device report to the log (start-up). */
        void logAudioDeviceState();

        /** The log text of a stored device state ("request state:" and its lines), or the
            no-saved-state event when there is no "DEVICESETUP" element. */
        static juce::String createRequestStateReport (const juce::XmlElement* storedState);

        /** Posts "Audio Devices..." through the current command manager. */
        void showAudioDeviceSettings();

        /** A message window for a long operation, made by the default look-and-feel and shown
            over the main client window; the caller deletes it when done. Null without a display. */
        std::unique_ptr<juce::Component> showBusyMessage (const juce::String& text, const juce::String& secondText);

        //==============================================================================
        /** Opens a file by its kind (see FileKind) into the given main window (or none) with the
            open flags; true when a song was made and shown, or for an empty path or one that names
            nothing, after which the song editor shows no view. */
        bool openFile (SarnFrameWindow* window, const juce::String& path, int flags);

        /** openFile into the main window with flags 0. */
        bool openFileInMainWindow (const juce::String& path);

        /** Opens the first file of this process's command line that opens, into the main window. */
        void openCommandLineFilesInMainWindow();

        /** Opens the first file named by a parsed command line that opens, and brings the window
            to the front. A recovery copy opens with openRecoveryCopy (see getCommandLineOpenFlags). */
        void openCommandLineFiles (SarnFrameWindow* window, const SarnCmdLineParser& parser);

        /** Loads a plug-in set into the current song's plug-in host and shows the host's window. */
        void openPluginSetFile (const juce::String& path);

        /** Prepares the main window for another document; false when the user keeps the current one. */
        bool closeCurrentDocument();

        /** The kind of a file by its extension (ignoring case) and, for any other extension,
            whether an audio format reads it. */
        FileKind getFileKind (const juce::String& path) const;

        /** The flags a file named on a command line opens with: openRecoveryCopy for a recovery
            copy (its extension) in the program's private folder when the command line holds the
            restart option, else 0. */
        static int getCommandLineOpenFlags (const juce::String& path, const SarnCmdLineParser& parser);

        /** The command line a later start hands over: its arguments, each file name made absolute
            against the start's working folder (the running instance has its own) and quoted when it
            holds a blank; options as given. */
        static juce::String makeHandOverCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder);

        /** Installs the crash handler with its waiting reporter, and chooses the name of the
            recovery copy; once per process, before start-up. */
        void installCrashHandler();

        /** Starts keeping the recovery copy of the current song (after the main window exists). */
        void startRecoveryCopies();

        /** Writes the current song's recovery copy now and answers its path; empty without a
            song or when it could not be written. The document is left as it is. */
        juce::String saveDocumentForRestart();

        /** The recovery copy's file (chosen by installCrashHandler), or none. */
        const juce::File& getRecoveryCopyFile() const noexcept     { return recoveryCopyFile; }

        /** Registers with the desktop, for the current user, the program as the opener of the song
            formats and of plug-in sets (a desktop entry and a shared-mime-info package in the user's
            data folder, rewritten when they changed). */
        static void registerFileAssociations();

        /** Gives the application base the user-interface kit's two themes (the standard and
            the dark look-and-feel) with their colour schemes. */
        static void installKitThemes();

        /** The types of those files: extension, type name and description, in registration order. */
        static juce::Array<plat::DesktopRegistration::FileType> getAssociatedFileTypes();

        /** The name of the program's desktop entry and type package. */
        static constexpr const char* desktopEntryId = "quendra-sarn";

        /** The socket of the single instance while this process owns it, else null. */
        plat::InstanceSocket* getInstanceSocket() const noexcept    { return instanceSocket.get(); }

        /** Why this process runs alone rather than as the user's one instance; empty when it is. */
        const juce::String& getRunAloneReason() const noexcept     { return runAloneReason; }

        //==============================================================================
        /** Creates a new song from the first new-song template and shows it in the main client
            window. Answers an empty text on success or when the current document may not be
            closed, else the error text. */
        juce::String createNewSong();

        /** The command manager of the document shown, else the application's own. */
        ActionManager* getActionManager();

        /** Posts the light-theme or the dark-theme command; any other id does nothing. */
        void invokeThemeCommand (int commandId);

        /** The app-global object's command manager (null without an app-global object). */
        static juce::ApplicationCommandManager* getCommandManagerOf();

        /** The slot of the current document; an empty slot means that no document is open. */
        std::shared_ptr<SongDoc>& getCurrentDocument();

        //==============================================================================
        /** Display preferences: each setter stores a changed value and saves the settings. */
        void setRightHandedFretboard (bool rightHanded);
        void setColourCodedTabs (bool colourCoded);
        void set3dStringsReversed (bool reversed);
        bool isRightHandedFretboard() const noexcept                { return rightHandedFretboard; }
        bool isColourCodedTabs() const noexcept                     { return colourCodedTabs; }
        bool is3dStringsReversed() const noexcept                   { return strings3dReversed; }

        /** Whether the system screen saver is kept off while the application runs. */
        void setPreventScreenSaver (bool prevent);
        bool getPreventScreenSaver() const noexcept                 { return preventScreenSaver; }

        /** True until the first orderly shut-down with this settings file. */
        bool isFirstRun();

        /** Writes the main settings file when it has unsaved changes. */
        void saveMainSettingsIfNeeded();

        //==============================================================================
        /** Adds the program's own and the known plug-ins to a menu. */
        void addPluginsToMenu (juce::PopupMenu& menu);

        /** The plug-in of a menu result id from addPluginsToMenu, or none. */
        std::optional<juce::PluginDescription> getPluginForMenuId (int menuId);

        /** The order of the plug-in menu (a juce::KnownPluginList::SortMethod). */
        int getPluginSortOrder() const noexcept                     { return pluginSortOrder; }

        //==============================================================================
        /** Accessors of the application-wide services. */
        static std::shared_ptr<SongDocFactory> getDocumentFactory();
        static Appearance* getAppearance();
        static SarnVornAppAdapter* getModellingAdapter();
        SarnCmdLineParser& getCommandLineParser() noexcept          { return commandLineParser; }
        AppSettings* getAppSettings() const noexcept                { return settings.get(); }
        RegisteredPluginList& getPluginList() noexcept              { return pluginList; }
        juce::AudioPluginFormatManager& getPluginFormats() noexcept { return pluginFormats; }
        juce::AudioFormatManager& getRegisteredAudioFormats() noexcept { return getAudioFormatManager(); }
        InstrumentManager& getInstrumentManager() noexcept          { return instrumentManager; }
        PluginWindowsManager& getPluginWindows() noexcept           { return pluginWindows; }
        std::shared_ptr<cmn::MasterLevelWatcher> getMasterLevelWatcher() const { return masterLevelWatcher; }
        std::shared_ptr<PlgHostInstance> getPlgHost() const         { return plgHost; }
        std::shared_ptr<VornPluginInstance> getVornHost() const     { return vornHost; }
        std::shared_ptr<LanguageManager> getLanguageManager() const { return languageManager; }
        std::shared_ptr<ActionManager> getApplicationActionManager() const { return applicationActionManager; }

        /** A default font. */
        static juce::Font getDefaultFont()                          { return {}; }

        /** A file of the "resources" folder beside the executable. */
        static juce::File getBundleResourceFile (const juce::String& name);

        /** The name and size of the default user-interface typeface. */
        static void getDefaultUiFont (juce::String& name, float& size);

        /** The master gain of a master level in decibels: 10^(dB / 20) above the floor, else 0. */
        static float getMasterGainForLevel (double decibels) noexcept;

        /** The text of a shut-down time ("recent.etc"): milliseconds since 1970 in lower-case
            hexadecimal without leading zeros. */
        static juce::String formatShutDownTime (juce::int64 millisecondsSince1970);

    private:
        //==============================================================================
        class OutputLevelWatcher;

        SarnGlobal();
        ~SarnGlobal() override;

        void unregisterServices();
        AppSettings::ConfigFile* getMainFile() const noexcept;
        void setPreference (bool& flag, const char* key, bool value);

        SarnCmdLineParser commandLineParser;
        std::unique_ptr<plat::InstanceSocket> instanceSocket;
        juce::String runAloneReason;
        std::unique_ptr<cmn::SysErrorHandler> crashHandler;
        juce::File recoveryCopyFile;
        std::unique_ptr<RecoveryCopy> recoveryCopy;
        bool preventScreenSaver = false;
        bool screenSaverEnabledAtStart = true;
        std::shared_ptr<LanguageManager> languageManager;
        std::shared_ptr<SongDocFactory> documentFactory;
        std::unique_ptr<Appearance> appearance;
        std::unique_ptr<AppSettings> settings;
        bool rightHandedFretboard = true;
        bool colourCodedTabs = false;
        bool strings3dReversed = false;
        juce::AudioPluginFormatManager pluginFormats;
        std::shared_ptr<cmn::MasterLevelWatcher> masterLevelWatcher;
        InstrumentManager instrumentManager;
        std::shared_ptr<ActionManager> applicationActionManager;
        RegisteredPluginList pluginList;
        int pluginSortOrder = 1;
        PluginWindowsManager pluginWindows;
        std::unique_ptr<SarnVornAppAdapter> modellingAdapter;
        std::shared_ptr<VornPluginInstance> vornHost;
        std::shared_ptr<PlgHostInstance> plgHost;

        // The song documents' way to the settings, message boxes and audio formats; registered
        // from the moment the settings are loaded until shut-down.
        std::unique_ptr<SarnDocumentHost> documentHost;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnGlobal)
    };
}
