#include "app/shell/SarnGlobal.h"

#include "app/AppLog.h"
#include "app/Appearance.h"
#include "app/BinaryResources.h"
#include "app/MasterMixer.h"
#include "app/MasterOutputMeter.h"
#include "app/shell/SarnVornAppAdapter.h"
#include "app/SettingsKeys.h"
#include "app/Version.h"
#include "app/shell/SarnDocumentHost.h"
#include "app/shell/services/ImportEncodingQuality.h"
#include "app/shell/services/LanguageManager.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnFrameWindow.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionManager.h"
#include "commands/app/ViewSetColorThemeAction.h"
#include "commands/app/ViewSetDarkThemeAction.h"
#include "platform/Clock.h"
#include "playback/graph/PluginGraph.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/MidiInputStream.h"
#include "score/doc/MidiOutputStream.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "formats/guitarpro/GuitarProFormats.h"
#include "score/model/NoteNames.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/TrackServices.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"

#include <cstdlib>
#include <ctime>

namespace pvl
{
    namespace
    {
        namespace Keys = SettingsKeys;

        constexpr const char* crlf = "\r\n";

        /** The command that opens the audio device settings ("Audio Devices..."). */
        constexpr int optionsDevicesCommandId = 0x31101;
        constexpr int minimumUiFontSize = 12;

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
            if (logFile.existsAsFile())
                logFile.deleteFile();

            cmn::AppLog::open (logFile, cmn::Version().getVersionText());
        }

        cmn::AppLog::logEvent ("app_start");

        std::srand ((unsigned int) std::time (nullptr));
        applyColourSchemes();

        languageManager = std::make_shared<LanguageManager>();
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

        // Without a document to show (files named on the command line are not opened here),
        // the window starts with a new song.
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
        auto* client = dynamic_cast<SarnClientWnd*> (getMainClientWindow());

        if (client == nullptr || client->canCloseDocument (true))
        {
            auto document = documentFactory != nullptr ? documentFactory->newDocument (0) : nullptr;

            if (document != nullptr && client != nullptr)
                client->showDocument (std::move (document), 0);
            else
                error = newSongError;
        }

        return error;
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

        if (auto* output = dynamic_cast<TrackServices::MasterOutput*> (masterLevelWatcher.get());
             output != nullptr && TrackServices::getMasterOutput() == output)
            TrackServices::setMasterOutput (nullptr);

        if (documentHost != nullptr && &DocumentHost::getInstance() == documentHost.get())
            DocumentHost::setInstance (nullptr);

        documentHost.reset();
    }

    void SarnGlobal::registerFileAssociations()
    {
        // The song formats are registered with the desktop by the file-opening issue.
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
}
