#include "app/shell/SarnGlobal.h"
#include "score/views/SongViewsHost.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

#include "app/AppLog.h"
#include "app/Appearance.h"
#include "app/BinaryResources.h"
#include "app/MasterMixer.h"
#include "app/MasterOutputMeter.h"
#include "app/shell/CrashReporter.h"
#include "app/shell/RecoveryCopy.h"
#include "app/shell/SarnVornAppAdapter.h"
#include "app/SysErrorHandler.h"
#include "app/SettingsKeys.h"
#include "app/Version.h"
#include "app/shell/SarnDocumentHost.h"
#include "app/shell/services/ImportEncodingQuality.h"
#include "score/views/LanguageManager.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnFrameWindow.h"
#include "app/shell/services/ModelDspObjects.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/ActionManagerHost.h"
#include "app/shell/SarnViewsHost.h"
#include "commands/app/ViewSetColorThemeAction.h"
#include "commands/app/ViewSetDarkThemeAction.h"
#include "commands/app/ViewTogglePedalboarsWndAction.h"
#include "platform/Clock.h"
#include "platform/InstanceSocket.h"
#include "platform/PrivateFolder.h"
#include "playback/graph/PluginGraph.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/MidiInputStream.h"
#include "score/doc/MidiOutputStream.h"
#include "score/doc/AudioRecorder.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "score/doc/SongDocFactory.h"
#include "formats/guitarpro/GuitarProFormats.h"
#include "score/model/NoteNames.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/TrackServices.h"
#include "score/model/VornDeviceManager.h"
#include "editor/SarnsetEditor.h"
#include "score/model/VornPluginInstance.h"

#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace pvl
{
    namespace
    {
        namespace Keys = SettingsKeys;

        constexpr const char* crlf = "\r\n";

        /** The command that opens the audio device settings ("Audio Devices..."). */
        constexpr int optionsDevicesCommandId = 0x31101;
        constexpr int minimumUiFontSize = 12;

        /** How long closing a document waits for playback to come to rest. */
        constexpr int stopPlaybackWaitMs = 500;

        // The instance pointer is read without the lock; it is written under it.
        std::atomic<SarnGlobal*> instance { nullptr };
        bool creatingInstance = false;

        juce::CriticalSection& getSingletonLock()
        {
            static juce::CriticalSection lock;
            return lock;
        }

        /** Shows the wait cursor and holds the audio graphs' processing back while a song is
            being made, whichever way the making ends. */
        struct LoadingScope
        {
            LoadingScope()      { juce::MouseCursor::showWaitCursor(); ++SongDocFactory::getAudioHoldCounter(); }
            ~LoadingScope()     { --SongDocFactory::getAudioHoldCounter(); juce::MouseCursor::hideWaitCursor(); }
        };

        /** The readers after the native ones, in the order in which they are tried, and the
            writers after the native one. The other tab formats' readers and the TuxGuitar writer
            go before MIDI's. */
        void registerSongFormats (FileFormatManager& registry)
        {
            GuitarProFormats::registerFormats (registry);
            registry.addReader (std::make_shared<MidiInputStream>());
            registry.addWriter (std::make_shared<MidiOutputStream>());
        }

        // The slot answered while no main client window holds a document.
        std::shared_ptr<SongDoc>& getEmptyDocumentSlot()
        {
            static std::shared_ptr<SongDoc> slot;
            slot.reset();
            return slot;
        }
    }

    //==============================================================================
    /** The master level watcher of this application: its levels come from the output meter of
        the program's mixing callback, which also holds the master gain. It is also the master
        output stage that the song's master track drives. */
    class SarnGlobal::OutputLevelWatcher final : public cmn::MasterLevelWatcher,
                                                 public TrackServices::MasterOutput,
                                                 public std::enable_shared_from_this<OutputLevelWatcher>
    {
    public:
        OutputLevelWatcher (juce::AudioDeviceManager& manager, cmn::MasterOutputMeter::Ptr outputMeter)
            : cmn::MasterLevelWatcher (masterLevelWatcherName, masterLevelChannels, manager, std::move (outputMeter))
        {
        }

        void setMasterGainTarget (float linearGain) override
        {
            if (auto* meter = getMeter())
                meter->setGainTarget (linearGain);
        }

        std::shared_ptr<cmn::LevelWatcher> getMasterLevelWatcher() const override
        {
            return std::const_pointer_cast<OutputLevelWatcher> (shared_from_this());
        }
    };

    //==============================================================================
    SarnGlobal* SarnGlobal::getInstance()
    {
        if (auto* existing = instance.load (std::memory_order_acquire))
            return existing;

        const juce::ScopedLock sl (getSingletonLock());

        if (auto* existing = instance.load())
            return existing;

        // Asked from inside the construction: there is nothing to answer yet.
        if (creatingInstance)
            return nullptr;

        creatingInstance = true;
        auto* created = new SarnGlobal();
        instance.store (created, std::memory_order_release);
        creatingInstance = false;

        cmn::AppGlobalHook::setInstance (created);
        return created;
    }

    SarnGlobal* SarnGlobal::getInstanceWithoutCreating() noexcept
    {
        return instance.load (std::memory_order_acquire);
    }

    void SarnGlobal::deleteInstance()
    {
        if (instance.load() == nullptr)
            return;

        const juce::ScopedLock sl (getSingletonLock());
        delete instance.exchange (nullptr);
    }

    //==============================================================================
    SarnGlobal::SarnGlobal()
        : commandLineParser (juce::JUCEApplicationBase::getCommandLineParameters())
    {
        setLookAndFeels (createStandardLookAndFeel(), createDarkLookAndFeel());
    }

    SarnGlobal::~SarnGlobal()
    {
        // An object deleted without its orderly end still saves and releases what it holds.
        if (isRunning())
            shutDown();

        if (cmn::AppGlobalHook::getInstanceWithoutCreating() == this)
            cmn::AppGlobalHook::setInstance (nullptr);

        unregisterServices();
        PluginGraph::setHostedPluginRule (nullptr);
        PluginGraph::setFormatManager (nullptr);

        pluginList.removeChangeListener (this);
        pluginList.removeChangeListener (&instrumentManager);
        instrumentManager.removeAsInstrumentApplier();

        masterLevelWatcher.reset();
        documentFactory.reset();
        languageManager.reset();
        applicationActionManager.reset();
        modellingAdapter.reset();

        instanceSocket.reset();

        {
            const juce::ScopedLock sl (getSingletonLock());
            auto* self = this;
            instance.compare_exchange_strong (self, nullptr);
        }

        cmn::AppLog::logEvent ("app_shutdown");
        cmn::AppLog::close();
    }

    //==============================================================================
    void SarnGlobal::startUp()
    {
        // A fresh log for this run.
        const auto logFile = getAppDataFile (logFileName, logFileExtension, false);

        if (logFile.getFullPathName().isNotEmpty())
        {
            // After a crash the crashed run's log stays for the report, beside the new one.
            if (logFile.existsAsFile())
            {
                if (commandLineParser.isRestartRequested())
                    logFile.moveFileTo (logFile.getSiblingFile (juce::String (crashedLogFileName) + "." + logFileExtension));
                else
                    logFile.deleteFile();
            }

            cmn::AppLog::open (logFile, cmn::Version().getVersionText());
        }

        cmn::AppLog::logEvent ("app_start");

        if (runAloneReason.isNotEmpty())
            cmn::AppLog::logEvent ("run alone: " + runAloneReason);

        if (crashHandler != nullptr && crashHandler->getResult().failed())
            cmn::AppLog::logEvent ("no crash handler: " + crashHandler->getResult().getErrorMessage());

        std::srand ((unsigned int) std::time (nullptr));
        applyColourSchemes();

        languageManager = std::make_shared<LanguageManager>();

        // Every song document gets its command manager through this factory, and its docked
        // editors through the views' builder; the song views reach the application through
        // its views host.
        ActionManagerHost::install();
        SarnViewsHost::install();
        documentFactory = std::make_shared<SongDocFactory>();
        registerSongFormats (*documentFactory->getFormatRegistry());
        modellingAdapter = std::make_unique<SarnVornAppAdapter> (*this);

        applicationActionManager = std::make_shared<ActionManager> (nullptr);
        applicationActionManager->initialise();

        if (applicationActionManager->getMask() != ActionManager::applicationMask)
            applicationActionManager->setMask (ActionManager::applicationMask);

        cmn::AppLog::logEvent ("init started");
        screenSaverEnabledAtStart = juce::Desktop::isScreenSaverEnabled();

        appearance = std::make_unique<Appearance> (Appearance::defaultTypefaceName, Appearance::defaultScale);

        // The settings files, with the defaults under the stored values.
        settings = std::make_unique<AppSettings> (*this);
        cmn::AppLog::logEvent ("load settings");
        settings->load();

        // From here on the song model and the documents find the settings.
        TrackServices::setSettings (getSettings());
        ModelDspHook::install (&ModelDspObjects::getInstance());
        documentHost = std::make_unique<SarnDocumentHost> (*this);
        DocumentHost::setInstance (documentHost.get());

        // The modelling side's recent lists live in the main file; bring them back before anyone adds to them.
        loadRecentLists();

        auto& deviceManager = getAudioDeviceManager();

        auto watcher = std::make_shared<OutputLevelWatcher> (deviceManager, getMasterMixer().getOutputMeterPtr());
        masterLevelWatcher = watcher;
        TrackServices::setMasterOutput (watcher.get());

        markRunning();
        juce::ImageCache::setCacheTimeout (imageCacheTimeoutMs);

        auto* mainFile = getMainFile();
        setColourTheme (mainFile->getIntValue (Keys::appColourTheme, 0), false);

        auto busyWindow = showBusyWindow (getApplicationName(), busyWindowMessage);

        // The master gain, ramped in by the meter.
        const auto gain = getMasterGainForLevel (mainFile->getDoubleValue (Keys::masterTrackLevel, 0.0));

        if (auto* meter = watcher->getMeter())
            meter->setGainTarget (gain);

        cmn::AppLog::logEvent ("register file assoc");
        registerFileAssociations();

        cmn::AppLog::logEvent ("init language manager");
        rightHandedFretboard = mainFile->getBoolValue (Keys::fretboardRightHanded, rightHandedFretboard);
        colourCodedTabs = mainFile->getBoolValue (Keys::colorCodedTabs, colourCodedTabs);
        strings3dReversed = mainFile->getBoolValue (Keys::threeDStringsReversed, strings3dReversed);
        setMiddleCOctave (mainFile->getIntValue (Keys::middleCOctave, 4));
        importEncodingQuality = juce::jlimit (0, 10, mainFile->getIntValue (Keys::audioImportEncodingQuality, 4));

        cmn::AppLog::logEvent ("init audio manager");
        logAudioDeviceState();
        pluginSortOrder = mainFile->getIntValue (Keys::audioPluginsSortOrder, defaultPluginSortOrder);

        cmn::AppLog::logEvent ("init plug-in manager");
        pluginList.registerFormats (pluginFormats);
        PluginGraph::setFormatManager (&pluginFormats);
        PluginGraph::setHostedPluginRule ([this] (const juce::PluginDescription& d) { return pluginList.isScannedPlugin (d); });

        if (auto known = mainFile->getXmlValue (Keys::audioKnownPluginsX64))
            pluginList.restoreFromXml (*known);

        // The base object registered the audio formats when it was made.
        cmn::AppLog::logEvent ("init audio formats");

        cmn::AppLog::logEvent ("init plug-in host");
        plgHost = std::make_shared<PlgHostInstance>();
        TrackServices::setPluginHostInstance (plgHost.get());

        cmn::AppLog::logEvent ("init vorn host");
        vornHost = std::make_shared<VornPluginInstance>();
        TrackServices::setVornPluginInstance (vornHost.get());

        if (vornHost != nullptr)
        {
            vorn::registerFileAssociations();

            auto& vornDevices = vornHost->getDeviceManager();
            vornDevices.openDefaultDevice (false);

            if (vornDevices.hasOpenDevice())
                vornDevices.setCurrentDeviceName (vornDeviceName);
        }

        cmn::AppLog::logEvent ("init instr manaher");
        {
            InstrumentManager::Services services;
            services.instrumentSettings = settings->getInstrumentsFile();
            services.mainSettings = settings->getMainFile();
            services.pluginTypes = [this] (juce::Array<juce::PluginDescription>& internalTypes,
                                           juce::Array<juce::PluginDescription>& externalTypes)
            {
                internalTypes = pluginList.getInternalTypes();
                externalTypes = pluginList.getTypes();
            };
            services.pluginList = &pluginList;
            instrumentManager.setServices (std::move (services));
        }

        instrumentManager.initialise();
        instrumentManager.installAsInstrumentApplier();

        pluginList.addChangeListener (this);
        pluginList.addChangeListener (&instrumentManager);

        juce::Process::setPriority (juce::Process::HighPriority);
        busyWindow.reset();

        // Keep the screen saver as the user wants it, when start-up found it the other way.
        preventScreenSaver = mainFile->getBoolValue (Keys::preventScreenSaver, preventScreenSaver);

        if (preventScreenSaver == screenSaverEnabledAtStart)
            juce::Desktop::setScreenSaverEnabled (! preventScreenSaver);

        cmn::AppLog::logEvent ("init complete");
    }

    void SarnGlobal::shutDown()
    {
        cmn::AppLog::logEvent ("shutdown started");

        // An orderly end leaves nothing to recover.
        recoveryCopy.reset();

        if (auto* mainFile = getMainFile())
            mainFile->setValue (Keys::recentEtc, formatShutDownTime (plat::Clock::get().getWallTimeMilliseconds()));

        // The song model lets go of the hosts before they go.
        TrackServices::setPluginHostInstance (nullptr);
        plgHost.reset();

        if (vornHost != nullptr)
        {
            TrackServices::setVornPluginInstance (nullptr);
            vornHost->getDeviceManager().closeDevice();
            vornHost.reset();
        }

        if (settings != nullptr)
            settings->saveAll();

        unregisterServices();

        cmn::AppBase::shutDown();

        juce::Desktop::setScreenSaverEnabled (screenSaverEnabledAtStart);
        cmn::AppLog::logEvent ("shutdown complete");
    }

    //==============================================================================
    juce::String SarnGlobal::getCompanyName() const        { return cmn::Version().companyName; }

    int SarnGlobal::getResourceCount() const
    {
        return cmn::BinaryResources::numResources;
    }

    int SarnGlobal::setColourTheme (int theme, bool save)
    {
        const auto inForce = cmn::AppBase::setColourTheme (theme, save);

        // The theme in force is what the next start applies.
        if (auto* mainFile = getMainFile())
        {
            mainFile->setInt (Keys::appColourTheme, inForce);

            if (save)
                mainFile->saveIfNeeded();
        }

        // The new-song templates' icons follow the theme.
        if (documentFactory != nullptr)
            documentFactory->buildTemplates();

        const auto font = juce::LookAndFeel::getDefaultLookAndFeel().getAlertWindowMessageFont();
        auto typefaceName = font.getTypefaceName();

        if (auto typeface = font.getTypefacePtr(); typeface != nullptr && typefaceName.startsWithChar ('<'))
            typefaceName = typeface->getName();

        cmn::AppLog::logEvent ("set theme " + juce::String (inForce) + " font " + typefaceName + " "
                               + juce::String (juce::roundToInt (font.getHeight())));
        return inForce;
    }

    void SarnGlobal::addDefaultSettings (juce::PropertySet& properties)
    {
        if (modellingAdapter == nullptr)
            return;

        properties.setValue ("vorn.check.updates.on.startup", false);
        properties.setValue ("vorn.dont.show.quick-start", false);
        properties.setValue ("vorn.backup.name.template", "Presets %d-%b-%Y %I-%M %p");
        properties.setValue ("vorn.flat.effect.controls", false);
    }

    std::unique_ptr<juce::TopLevelWindow> SarnGlobal::createMainWindow (const juce::String&)
    {
        auto client = std::make_shared<SarnClientWnd>();
        client->setOpaque (true);

        if (! client->initialise())
            return {};

        auto frame = std::make_unique<SarnFrameWindow> (std::move (client));
        openCommandLineFiles (frame.get(), commandLineParser);

        // Without a document to show, the window starts with a new song.
        if (getCurrentDocument() == nullptr)
        {
            const auto error = createNewSong();

            if (error.isNotEmpty())
                showErrorAsync (this, error);
        }

        return frame;
    }

    juce::String SarnGlobal::createNewSong()
    {
        juce::StringPairArray parameters;
        parameters.set ("tmpl", "0");
        cmn::AppLog::logEvent ("app_new_song", parameters);

        const LoadingScope loading;
        auto busyWindow = showBusyWindow (newSongBusyTitle, {});

        juce::String error;

        if (closeCurrentDocument())
        {
            auto* client = dynamic_cast<SarnClientWnd*> (getMainClientWindow());
            auto document = documentFactory != nullptr ? documentFactory->newDocument (0) : nullptr;

            if (document != nullptr && client != nullptr)
                client->showDocument (std::move (document), 0);
            else
                error = newSongError;
        }

        return error;
    }

    //==============================================================================
    bool SarnGlobal::moreThanOneInstanceAllowed()
    {
        auto socket = std::make_unique<plat::InstanceSocket> (plat::InstanceSocket::getDefaultFolder());
        auto claim = socket->claim();

        if (claim == plat::InstanceSocket::Claim::otherRunning)
        {
            const auto handOver = makeHandOverCommandLine (juce::JUCEApplicationBase::getCommandLineParameterArray(),
                                                           juce::File::getCurrentWorkingDirectory());
            const auto handedOver = socket->send (handOver);

            if (! commandLineParser.isRestartRequested())
            {
                if (handedOver)
                    return false;

                runAloneReason = "the running instance did not take the command line: " + socket->getLastError();
                return true;
            }

            // The running instance ends on the restart option; this process takes its place.
            claim = socket->claimWhenFree (restartClaimTimeoutMs);
        }

        if (claim != plat::InstanceSocket::Claim::owner)
        {
            runAloneReason = claim == plat::InstanceSocket::Claim::otherRunning
                                 ? juce::String ("the running instance did not end after the restart option")
                                 : socket->getLastError();
            return true;
        }

        socket->startListening ([] (const juce::String& commandLine)
        {
            juce::MessageManager::callAsync ([commandLine]
            {
                // Through the application object when there is one, so that it sees it too.
                if (auto* application = juce::JUCEApplicationBase::getInstance())
                    application->anotherInstanceStarted (commandLine);
                else if (auto* app = getInstanceWithoutCreating())
                    app->anotherInstanceStarted (commandLine);
            });
        },
        [] (const juce::String& reason)
        {
            cmn::AppLog::logEvent ("instance socket refused: " + reason);
        });

        instanceSocket = std::move (socket);
        return true;
    }

    juce::String SarnGlobal::makeHandOverCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder)
    {
        juce::StringArray parts;

        for (auto argument : arguments)
        {
            if (argument.isEmpty())
                continue;

            if (! cmn::CmdLineParser::isOptionToken (argument))
            {
                const auto path = argument.unquoted();

                if (! juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~'))
                    argument = workingFolder.getChildFile (path).getFullPathName();
                else
                    argument = path;
            }

            parts.add (argument.containsAnyOf (" \t") ? argument.quoted() : argument);
        }

        return parts.joinIntoString (" ");
    }

    void SarnGlobal::anotherInstanceStarted (const juce::String& commandLine)
    {
        lastCommandLine = commandLine;
        const SarnCmdLineParser parser (commandLine);

        // The new process, started by the user or by the crash reporter, takes over: this one
        // ends at once, without shutting down.
        if (parser.isRestartRequested())
        {
            // Nobody will open this process's recovery copy: the new one keeps its own.
            recoveryCopy.reset();
            ::_exit (1);
        }

        auto* frame = dynamic_cast<SarnFrameWindow*> (getMainWindow());

        if (frame != nullptr && frame->isOnDesktop())
        {
            if (frame->isMinimised())
                frame->setMinimised (false);

            frame->toFront (true);
        }

        openCommandLineFiles (frame, parser);
    }

    //==============================================================================
    void SarnGlobal::installCrashHandler()
    {
        if (crashHandler != nullptr)
            return;

        const auto privateFolder = plat::PrivateFolder::getTempFolder();
        const auto logFile = getAppDataFile (logFileName, logFileExtension, false);

        CrashReporter::Files files;
        files.record = privateFolder.getChildFile ("crash_" + plat::PrivateFolder::makeRandomName (12) + ".record");
        files.recoveryCopy = RecoveryCopy::makeFileIn (privateFolder);
        files.log = logFile;
        files.crashedPlugins = logFile.getSiblingFile (crashedPluginsFileName);
        files.mainSettings = logFile.getSiblingFile (juce::String (SettingsHost::defaultMainSettingsName) + ".settings");

        recoveryCopyFile = files.recoveryCopy;
        crashHandler = std::make_unique<cmn::SysErrorHandler> (
            files.record,
            CrashReporter::makeCommand (juce::File::getSpecialLocation (juce::File::currentExecutableFile), files, (int) ::getpid()));
    }

    void SarnGlobal::startRecoveryCopies()
    {
        if (recoveryCopyFile == juce::File() || recoveryCopy != nullptr)
            return;

        recoveryCopy = std::make_unique<RecoveryCopy> (recoveryCopyFile, [this] { return getCurrentDocument(); });
    }

    juce::String SarnGlobal::saveDocumentForRestart()
    {
        auto document = getCurrentDocument();

        if (document == nullptr || recoveryCopyFile == juce::File())
            return {};

        return RecoveryCopy::write (*document, recoveryCopyFile).isEmpty() ? recoveryCopyFile.getFullPathName() : juce::String();
    }

    //==============================================================================
    SarnGlobal::FileKind SarnGlobal::getFileKind (const juce::String& path) const
    {
        // The extension is the text after the last dot of the file's own name; a dot in a
        // folder's name does not count.
        const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension().substring (1);

        if (extension.equalsIgnoreCase (pluginSetExtension))
            return FileKind::pluginSet;

        if (extension.equalsIgnoreCase (vornPresetExtension) || extension.equalsIgnoreCase (vornBackupExtension))
            return FileKind::vornPreset;

        if (documentFactory != nullptr && path.isNotEmpty() && juce::File::isAbsolutePath (path)
             && documentFactory->getFormatRegistry()->isAudioFile (path))
            return FileKind::audio;

        return FileKind::song;
    }

    bool SarnGlobal::openFile (SarnFrameWindow* window, const juce::String& path, int flags)
    {
        const LoadingScope loading;
        const auto kind = getFileKind (path);

        const auto logWithFile = [&path] (const char* event)
        {
            juce::StringPairArray parameters;
            parameters.set ("file", path);
            cmn::AppLog::logEvent (event, parameters);
        };

        if (kind == FileKind::pluginSet)
        {
            juce::MessageManager::callAsync ([path]
            {
                if (auto* app = getInstanceWithoutCreating())
                    app->openPluginSetFile (path);
            });

            return false;
        }

        if (kind == FileKind::vornPreset)
        {
            logWithFile ("app_open_vorn");
            return false;
        }

        const auto exists = path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).exists();

        // Nothing to open: the shown song editor is asked for view mode 1 (which it leaves as it
        // is: it has no view of that mode) and the answer is true, as for a shown song.
        if (! exists)
        {
            SongViewsHost::getInstance().setActiveViewMode (1, {});
            return true;
        }

        const juce::File file (path);

        if (! closeCurrentDocument())
        {
            if ((flags & openDeletingFile) != 0)
                file.deleteFile();

            return false;
        }

        std::shared_ptr<SongDoc> document;

        if (documentFactory != nullptr)
        {
            if (kind == FileKind::audio)
            {
                logWithFile ("app_open_audio");
                document = documentFactory->createFromAudio (path);
            }
            else
            {
                logWithFile ("app_open_song");
                document = documentFactory->openDocument (path, (flags & openWithoutRemembering) == 0);
            }
        }

        if ((flags & openDeletingFile) != 0)
            file.deleteFile();

        if (document == nullptr)
            return false;

        if ((flags & openForgettingFileName) != 0)
            document->setFilePath ({});

        if (window != nullptr)
            if (auto* client = dynamic_cast<SarnClientWnd*> (window->getClientWindow()))
                client->showDocument (document, flags);

        if ((flags & openForgettingFileName) != 0)
            document->markChangedAndNotify (true);
        else if ((flags & openWithoutRemembering) != 0)
            document->setChanged (false);

        return true;
    }

    bool SarnGlobal::openFileInMainWindow (const juce::String& path)
    {
        return openFile (dynamic_cast<SarnFrameWindow*> (getMainWindow()), path, 0);
    }

    void SarnGlobal::openCommandLineFilesInMainWindow()
    {
        openCommandLineFiles (dynamic_cast<SarnFrameWindow*> (getMainWindow()), commandLineParser);
    }

    int SarnGlobal::getCommandLineOpenFlags (const juce::String& path, const SarnCmdLineParser& parser)
    {
        if (! parser.isRestartRequested() || ! juce::File::isAbsolutePath (path))
            return 0;

        const juce::File file (path);

        // Only a copy that this program made in its own folder is deleted after loading: a
        // file of the user's with the same extension is opened as an ordinary song.
        if (! file.getFileExtension().substring (1).equalsIgnoreCase (recoveryCopyExtension)
             || ! file.isAChildOf (plat::PrivateFolder::getTempFolder()))
            return 0;

        return openRecoveryCopy;
    }

    void SarnGlobal::openCommandLineFiles (SarnFrameWindow* window, const SarnCmdLineParser& parser)
    {
        for (auto argument : parser.getFiles())
        {
            const auto path = argument.unquoted().trim();

            if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).exists())
                continue;

            if (openFile (window, path, getCommandLineOpenFlags (path, parser)))
            {
                if (window != nullptr && window->isOnDesktop())
                    window->toFront (true);

                return;
            }
        }
    }

    void SarnGlobal::openPluginSetFile (const juce::String& path)
    {
        auto document = getCurrentDocument();

        if (document == nullptr)
            return;

        document->createEditorsIfMissing();

        if (document->getEditors().empty())
            return;

        juce::StringPairArray parameters;
        parameters.set ("file", path);
        cmn::AppLog::logEvent ("app_open_plg", parameters);

        auto& commands = document->getActionManager();

        juce::ApplicationCommandInfo info (ViewTogglePedalboarsWndAction::actionId);
        commands.getCommandInfo (ViewTogglePedalboarsWndAction::actionId, info);

        if ((info.flags & juce::ApplicationCommandInfo::isTicked) == 0)
            commands.postAction (std::make_shared<ActionContextBase> (ViewTogglePedalboarsWndAction::actionId));

        if (auto editor = document->getSarnsetEditor())
            editor->importFromFile (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    }

    bool SarnGlobal::closeCurrentDocument()
    {
        auto document = getCurrentDocument();

        if (document == nullptr)
            return true;

        if (document->isRecording())
            document->getRecorder().stop (true);

        if (document->isPlaying())
        {
            document->getTransport().stop();
            juce::Thread::sleep (stopPlaybackWaitMs);
        }

        saveWindowState (nullptr);
        return document->askSaveChanges() == 0;
    }

    bool SarnGlobal::canDismissModalComponent (juce::Component* component)
    {
        return dynamic_cast<juce::DialogWindow*> (component) == nullptr;
    }

    juce::PropertiesFile* SarnGlobal::getSettings()
    {
        auto* mainFile = getMainFile();
        return mainFile != nullptr ? &mainFile->getPropertiesFile() : nullptr;
    }

    AppSettings::ConfigFile* SarnGlobal::getMainFile() const noexcept
    {
        return settings != nullptr ? settings->getMainFile() : nullptr;
    }

    void SarnGlobal::unregisterServices()
    {
        if (TrackServices::getSettings() == getSettings())
            TrackServices::setSettings (nullptr);

        if (ModelDspHook::get() == &ModelDspObjects::getInstance())
            ModelDspHook::install (nullptr);

        if (auto* output = dynamic_cast<TrackServices::MasterOutput*> (masterLevelWatcher.get());
             output != nullptr && TrackServices::getMasterOutput() == output)
            TrackServices::setMasterOutput (nullptr);

        if (documentHost != nullptr && &DocumentHost::getInstance() == documentHost.get())
            DocumentHost::setInstance (nullptr);

        documentHost.reset();
    }

    juce::Array<plat::DesktopRegistration::FileType> SarnGlobal::getAssociatedFileTypes()
    {
        const cmn::Version version;

        // The type names follow the symbolic names of the associations.
        const auto typeOf = [] (const juce::String& symbolicName)
        {
            return "application/x-" + symbolicName.toLowerCase().replaceCharacters (" .", "--");
        };

        struct Row
        {
            const char* extension;
            juce::String symbolicName, description;
        };

        const Row rows[] = {
            { "song", version.productName + ".song", version.applicationName + " song" },
            { "gp3", "guitarpro3.tabs", "GuitarPro3 Tabs" },
            { "gp4", "guitarpro4.tabs", "GuitarPro4 Tabs" },
            { "gp5", "guitarpro5.tabs", "GuitarPro5 Tabs" },
            { "gpif", "guitarpro6.tabs", "GuitarPro6 Tabs" },
            { "tef", "tabledit.tabs", "TablEdit Tabs" },
            { "ptb", "powettab.tabs", "PowerTabs Tabs" },
            { "tg", "tuxguitar.tabs", "TuxGuitar Tabs" },
            { "psarc", "rocksmith.song", "Rocksmith 2014 Song" },
            { pluginSetExtension, version.productName + ".plugin set", version.applicationName + " plugin set" },
        };

        juce::Array<plat::DesktopRegistration::FileType> types;

        for (const auto& row : rows)
            types.add ({ row.extension, typeOf (row.symbolicName), row.description });

        return types;
    }

    void SarnGlobal::registerFileAssociations()
    {
        const cmn::Version version;

        plat::DesktopRegistration::Application application;
        application.id = desktopEntryId;
        application.name = version.applicationName;
        application.comment = "Guitar and bass tablature, notation and playback";
        application.executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        application.fileTypes = getAssociatedFileTypes();

        // Failures are not shown: the next start writes the files again.
        const auto outcome = plat::DesktopRegistration::registerApplication (application, plat::DesktopRegistration::getUserDataHome());

        if (outcome.result.failed())
            cmn::AppLog::logEvent ("file assoc failed: " + outcome.result.getErrorMessage());
    }

    //==============================================================================
    void SarnGlobal::foregroundChanged (bool isInFront)
    {
        auto* mainSettings = getSettings();

        if (mainSettings == nullptr || ! mainSettings->getBoolValue (releaseAudioInBackgroundKey, false))
            return;

        auto* deviceManager = getAudioDeviceManagerWithoutCreating();

        if (deviceManager == nullptr)
            return;

        if (isInFront)
            deviceManager->restartLastAudioDevice();
        else
            deviceManager->closeAudioDevice();
    }

    bool SarnGlobal::invokeCommand (int commandId, bool asynchronously)
    {
        if (modellingAdapter != nullptr)
        {
            juce::ApplicationCommandTarget::InvocationInfo info (commandId);

            if (modellingAdapter->getCommandManager().invoke (info, asynchronously))
                return true;
        }

        return cmn::AppBase::invokeCommand (commandId, asynchronously);
    }

    void SarnGlobal::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        auto* mainFile = getMainFile();

        if (source != &pluginList || mainFile == nullptr)
            return;

        if (auto xml = pluginList.createXml())
            mainFile->setValue (Keys::audioKnownPluginsX64, xml.get());

        mainFile->setInt (Keys::audioPluginsSortOrder, pluginSortOrder);
        mainFile->saveIfNeeded();
    }

    //==============================================================================
    void SarnGlobal::logAudioDeviceState()
    {
        std::unique_ptr<juce::XmlElement> stored;

        if (auto* mainFile = getMainFile())
            stored = mainFile->getXmlValue (audioDeviceStateKey);

        cmn::AppLog::logEvent (createRequestStateReport (stored.get()));
        cmn::AppLog::logEvent (getAudioDeviceReport());
    }

    juce::String SarnGlobal::createRequestStateReport (const juce::XmlElement* state)
    {
        if (state == nullptr || ! state->hasTagName ("DEVICESETUP"))
            return noSavedDeviceStateEvent;

        juce::String inputDevice, outputDevice;

        if (const auto both = state->getStringAttribute ("audioDeviceName"); both.isNotEmpty())
        {
            inputDevice = outputDevice = both;
        }
        else
        {
            inputDevice = state->getStringAttribute ("audioInputDeviceName");
            outputDevice = state->getStringAttribute ("audioOutputDeviceName");
        }

        const auto channels = [state] (const char* attribute)
        {
            return state->hasAttribute (attribute) ? state->getStringAttribute (attribute) : juce::String ("default");
        };

        juce::String report;
        report << "request state:" << crlf
               << "type=" << state->getStringAttribute ("deviceType") << crlf
               << "input device=" << inputDevice << crlf
               << "output device=" << outputDevice << crlf
               << "buff size=" << state->getIntAttribute ("audioDeviceBufferSize", 0) << crlf
               << "smpl rate=" << juce::roundToInt (state->getDoubleAttribute ("audioDeviceRate", 0.0)) << crlf
               << "in chans=" << channels ("audioDeviceInChans") << crlf
               << "out chans=" << channels ("audioDeviceOutChans") << crlf;
        return report;
    }

    void SarnGlobal::showAudioDeviceSettings()
    {
        if (auto* manager = getActionManager())
            manager->postAction (std::make_shared<ActionContextBase> (optionsDevicesCommandId));
    }

    std::unique_ptr<juce::Component> SarnGlobal::showBusyMessage (const juce::String& text, const juce::String& secondText)
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            return {};

        std::unique_ptr<juce::Component> window (juce::LookAndFeel::getDefaultLookAndFeel()
                                                     .createAlertWindow (text, secondText, {}, {}, {},
                                                                         juce::MessageBoxIconType::NoIcon, 0,
                                                                         getMainClientWindow()));
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        return window;
    }

    ActionManager* SarnGlobal::getActionManager()
    {
        if (auto& document = getCurrentDocument())
            return &document->getActionManager();

        return applicationActionManager.get();
    }

    void SarnGlobal::invokeThemeCommand (int commandId)
    {
        if (commandId != ViewSetColorThemeAction::actionId && commandId != ViewSetDarkThemeAction::actionId)
            return;

        if (auto* manager = getActionManager())
            manager->postAction (std::make_shared<ActionContextBase> (commandId));
    }

    juce::ApplicationCommandManager* SarnGlobal::getCommandManagerOf()
    {
        auto* app = getInstance();
        return app != nullptr ? &app->getCommandManager() : nullptr;
    }

    std::shared_ptr<SongDoc>& SarnGlobal::getCurrentDocument()
    {
        if (auto* client = dynamic_cast<SarnClientWnd*> (getMainClientWindow()))
            return client->getCurrentDocumentSlot();

        return getEmptyDocumentSlot();
    }

    //==============================================================================
    void SarnGlobal::setPreference (bool& flag, const char* key, bool value)
    {
        if (value == flag)
            return;

        flag = value;

        if (auto* mainFile = getMainFile())
        {
            mainFile->setBool (key, value);
            mainFile->saveIfNeeded();
        }
    }

    void SarnGlobal::setRightHandedFretboard (bool value)  { setPreference (rightHandedFretboard, Keys::fretboardRightHanded, value); }
    void SarnGlobal::setColourCodedTabs (bool value)       { setPreference (colourCodedTabs, Keys::colorCodedTabs, value); }
    void SarnGlobal::set3dStringsReversed (bool value)     { setPreference (strings3dReversed, Keys::threeDStringsReversed, value); }

    void SarnGlobal::setPreventScreenSaver (bool prevent)
    {
        if (prevent == preventScreenSaver)
            return;

        preventScreenSaver = prevent;
        juce::Desktop::setScreenSaverEnabled (! prevent);

        if (auto* mainSettings = getSettings())
            mainSettings->setValue (Keys::preventScreenSaver, prevent);
    }

    bool SarnGlobal::isFirstRun()
    {
        auto* mainSettings = getSettings();
        return mainSettings == nullptr || mainSettings->getValue (Keys::recentEtc).isEmpty();
    }

    void SarnGlobal::saveMainSettingsIfNeeded()
    {
        if (auto* mainFile = getMainFile())
            mainFile->saveIfNeeded();
    }

    //==============================================================================
    void SarnGlobal::addPluginsToMenu (juce::PopupMenu& menu)
    {
        pluginList.addToMenu (menu, pluginSortOrder, {});
    }

    std::optional<juce::PluginDescription> SarnGlobal::getPluginForMenuId (int menuId)
    {
        if (menuId >= 1 && menuId <= pluginList.getNumOwnPlugins())
            return pluginList.getOwnPlugin (menuId - 1);

        const auto known = pluginList.getTypes();
        const auto index = juce::KnownPluginList::getIndexChosenByMenu (known, menuId);

        if (index >= 0)
            return known.getReference (index);

        return std::nullopt;
    }

    //==============================================================================
    std::shared_ptr<SongDocFactory> SarnGlobal::getDocumentFactory()
    {
        auto* app = getInstanceWithoutCreating();
        return app != nullptr ? app->documentFactory : nullptr;
    }

    Appearance* SarnGlobal::getAppearance()
    {
        auto* app = getInstanceWithoutCreating();
        return app != nullptr ? app->appearance.get() : nullptr;
    }

    SarnVornAppAdapter* SarnGlobal::getModellingAdapter()
    {
        auto* app = getInstanceWithoutCreating();
        return app != nullptr ? app->modellingAdapter.get() : nullptr;
    }

    juce::File SarnGlobal::getBundleResourceFile (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getSiblingFile ("resources").getChildFile (name);
    }

    void SarnGlobal::getDefaultUiFont (juce::String& name, float& size)
    {
        // The desktop gives no menu-font metrics here; the smallest size the application uses stands in.
        size = (float) minimumUiFontSize;

        const auto installed = juce::Font::findAllTypefaceNames();

        for (auto* preferred : { "Segoe UI", "Tahoma", "DejaVu Sans" })
        {
            if (installed.contains (preferred))
            {
                name = preferred;
                return;
            }
        }

        const juce::Font defaultFont;

        if (auto typeface = defaultFont.getTypefacePtr())
            name = typeface->getName();

        if (name.isEmpty())
            name = "MS Sans Serif";
    }

    float SarnGlobal::getMasterGainForLevel (double decibels) noexcept
    {
        return (float) juce::Decibels::decibelsToGain (decibels, masterLevelFloorDecibels);
    }

    juce::String SarnGlobal::formatShutDownTime (juce::int64 millisecondsSince1970)
    {
        return juce::String::toHexString (millisecondsSince1970);
    }

    //==============================================================================
    void SarnGlobal::installKitThemes()
    {
        cmn::AppBase::LookAndFeelFactory factory;

        factory.create = [] (bool dark) -> std::unique_ptr<juce::LookAndFeel>
        {
            if (dark)
                return std::make_unique<cmn::DarkGrayLookAndFeel>();

            return std::make_unique<cmn::StandardLookAndFeel>();
        };

        factory.applyColourScheme = [] (juce::LookAndFeel& lookAndFeel)
        {
            if (auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&lookAndFeel))
                base->applyColourScheme();
        };

        cmn::AppBase::setLookAndFeelFactory (std::move (factory));
    }
}
