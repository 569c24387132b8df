#include "app/AppBase.h"
#include "app/IClientWindow.h"

#include "app/AppLog.h"
#include "app/BackgroundJobManager.h"
#include "app/MasterMixer.h"
#include "app/Version.h"
#include "app/services/StandInLookAndFeel.h"
#include "app/services/StandInSplashMessage.h"
#include "platform/AtomicFile.h"
#include "platform/FakeAudioDeviceType.h"
#include "platform/PrivateFolder.h"

#include <atomic>

namespace cmn
{
    namespace
    {
        constexpr const char* crlf = "\r\n";
        constexpr const char* softwareRendererName = "Software Renderer";
        constexpr const char* openGLRendererName = "OpenGL Renderer";
        constexpr float toolbarHeightInLines = 2.6f;
        constexpr float bubbleFontScale = 1.2f;
        constexpr float smallestSplashSizeFactor = 0.1f;

        // The audio device and its mixer are process-wide, not members of the app-global
        // object: players reach them from anywhere, and the device outlives no shut-down.
        std::atomic<juce::AudioDeviceManager*> audioDeviceManager { nullptr };
        std::unique_ptr<juce::AudioDeviceManager> audioDeviceManagerOwner;
        std::unique_ptr<MasterMixer> masterMixer;

        std::atomic<int> repaintDisplay { 0 };

        AppBase::LookAndFeelFactory& getLookAndFeelFactory()
        {
            static AppBase::LookAndFeelFactory factory;
            return factory;
        }

        AppBase::SplashFactory& getSplashFactory()
        {
            static AppBase::SplashFactory factory;
            return factory;
        }

        AppBase::FullClientDialogFactory& getFullClientDialogFactory()
        {
            static AppBase::FullClientDialogFactory factory;
            return factory;
        }

        const RecentFileURLList& getEmptyRecentList()
        {
            static const RecentFileURLList empty;
            return empty;
        }

        juce::String joinNumbers (const juce::BigInteger& bits)
        {
            juce::StringArray numbers;

            for (int bit = bits.findNextSetBit (0); bit >= 0; bit = bits.findNextSetBit (bit + 1))
                numbers.add (juce::String (bit));

            return numbers.joinIntoString (", ");
        }

        //==============================================================================
        // One message box on its way to the message thread. The title is taken when the box is
        // asked for, so the box needs nothing of the app-global object when it is shown.
        struct PostedMessageBox
        {
            const char* eventName;
            juce::MessageBoxIconType icon;
            juce::String title, text, okText;
            bool isQuestion = false;
            std::shared_ptr<juce::ModalComponentManager::Callback> callback;

            void show() const
            {
                if (AppLog::isOpen())
                {
                    juce::StringPairArray parameters (true);
                    parameters.set ("text", text);
                    AppLog::logEvent (eventName, parameters);
                }

                if (isQuestion)
                {
                    // The box owns its callback; it is handed over exactly once.
                    auto* owned = new ForwardingCallback (callback);
                    juce::AlertWindow::showOkCancelBox (icon, title, text, okText, "Cancel", nullptr, owned);
                }
                else
                {
                    juce::AlertWindow::showMessageBoxAsync (icon, title, text, "OK", nullptr, nullptr);
                }
            }

            struct ForwardingCallback : juce::ModalComponentManager::Callback
            {
                explicit ForwardingCallback (std::shared_ptr<juce::ModalComponentManager::Callback> c) : target (std::move (c)) {}

                void modalStateFinished (int result) override
                {
                    if (target != nullptr)
                        target->modalStateFinished (result);
                }

                std::shared_ptr<juce::ModalComponentManager::Callback> target;
            };
        };

        void postMessageBox (PostedMessageBox box)
        {
            if (box.text.isEmpty())
                return;

            juce::MessageManager::callAsync ([box = std::move (box)] { box.show(); });
        }

        juce::String productNameOf (const AppBase* app)
        {
            return app != nullptr ? app->getProductName() : Version().productName;
        }
    }

    //==============================================================================
    class AppBase::BubbleComponent final : public juce::BubbleMessageComponent
    {
    public:
        explicit BubbleComponent (AppBase& o) : juce::BubbleMessageComponent (bubbleFadeOutMs), owner (o) {}

        void visibilityChanged() override
        {
            if (isVisible())
                owner.messageShown();
            else
                owner.messageHidden();
        }

    private:
        AppBase& owner;
    };

    // Tells the app-global object when the splash notification shows and hides, whichever
    // component shows it.
    class AppBase::SplashWatcher final : public juce::ComponentListener
    {
    public:
        SplashWatcher (AppBase& o, juce::Component& c) : owner (o), component (c)    { component.addComponentListener (this); }
        ~SplashWatcher() override                                                     { component.removeComponentListener (this); }

        void componentVisibilityChanged (juce::Component& c) override
        {
            if (c.isVisible())
                owner.messageShown();
            else
                owner.messageHidden();
        }

    private:
        AppBase& owner;
        juce::Component& component;
    };

    //==============================================================================
    AppBase::AppBase()
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow>();

        // WAV first, so that it is the default format. No Windows Media reader exists here.
        audioFormats.registerFormat (new juce::WavAudioFormat(), true);
        audioFormats.registerFormat (new juce::AiffAudioFormat(), false);
        audioFormats.registerFormat (new juce::FlacAudioFormat(), false);
        audioFormats.registerFormat (new juce::OggVorbisAudioFormat(), false);
    }

    AppBase::~AppBase()
    {
        if (AppGlobalHook::getInstanceWithoutCreating() == this)
            AppGlobalHook::setInstance (nullptr);

        tooltipWindow.reset();

        // A derived object is gone by now, so only what the base itself holds is saved.
        if (! notRunning)
        {
            if (settingsFile != nullptr)
            {
                const juce::ScopedLock sl (settingsFile->getLock());
                settingsFile->saveIfNeeded();
            }

            releaseAudioDevice();
            removeSplash();
            settingsFile.reset();
            commandManager.reset();
            notRunning = true;
        }

        masterReference.clear();

        if (openGLAttached)
        {
            openGLContext.detach();
            openGLAttached = false;
        }

        auto& defaultLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();

        if (&defaultLookAndFeel == standardLookAndFeel.get() || &defaultLookAndFeel == darkLookAndFeel.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Windows and messages go before the look-and-feels they are drawn with.
        bubble.reset();
        removeSplash();
        mainWindow.reset();
    }

    //==============================================================================
    void AppBase::getAllCommands (juce::Array<juce::CommandID>& commands)
    {
        if (auto* application = juce::JUCEApplication::getInstance())
            application->getAllCommands (commands);

        if (auto* client = dynamic_cast<juce::ApplicationCommandTarget*> (getMainClientWindow()))
            client->getAllCommands (commands);
    }

    void AppBase::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& result)
    {
        if (auto* application = juce::JUCEApplication::getInstance())
            application->getCommandInfo (commandId, result);
    }

    bool AppBase::perform (const InvocationInfo& info)
    {
        if (auto* application = juce::JUCEApplication::getInstance())
            return application->perform (info);

        return false;
    }

    //==============================================================================
    void AppBase::startUp()
    {
        getSettings();
        loadRecentLists();

        setLookAndFeels (createStandardLookAndFeel(), createDarkLookAndFeel());
        applyColourSchemes();

        const bool dark = getSettings() == nullptr || getSettings()->getBoolValue (darkThemeKey, true);
        juce::LookAndFeel::setDefaultLookAndFeel (dark ? darkLookAndFeel.get() : standardLookAndFeel.get());

        notRunning = false;
    }

    void AppBase::shutDown()
    {
        if (notRunning)
            return;

        saveSettingsIfNeeded();
        releaseAudioDevice();

        removeSplash();
        settingsFile.reset();
        commandManager.reset();

        notRunning = true;
    }

    void AppBase::releaseAudioDevice()
    {
        if (masterMixer != nullptr && audioDeviceManagerOwner != nullptr)
            audioDeviceManagerOwner->removeAudioCallback (masterMixer.get());

        audioDeviceManager.store (nullptr);
        audioDeviceManagerOwner.reset();
        masterMixer.reset();
    }

    std::unique_ptr<juce::LookAndFeel> AppBase::createStandardLookAndFeel()    { return createLookAndFeel (false); }
    std::unique_ptr<juce::LookAndFeel> AppBase::createDarkLookAndFeel()        { return createLookAndFeel (true); }

    std::unique_ptr<juce::LookAndFeel> AppBase::createLookAndFeel (bool dark)
    {
        if (auto& factory = getLookAndFeelFactory(); factory.create != nullptr)
            if (auto lookAndFeel = factory.create (dark))
                return lookAndFeel;

        return std::make_unique<StandInLookAndFeel> (dark);
    }

    void AppBase::setLookAndFeelFactory (LookAndFeelFactory factory)
    {
        getLookAndFeelFactory() = std::move (factory);
    }

    void AppBase::setLookAndFeels (std::unique_ptr<juce::LookAndFeel> standard, std::unique_ptr<juce::LookAndFeel> dark)
    {
        auto* previousDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
        const bool defaultWasDark = previousDefault == darkLookAndFeel.get();
        const bool defaultWasOurs = defaultWasDark || previousDefault == standardLookAndFeel.get();

        // The replaced instances may be the default; the new one of the same theme takes over.
        if (defaultWasOurs)
            juce::LookAndFeel::setDefaultLookAndFeel (defaultWasDark ? dark.get() : standard.get());

        standardLookAndFeel = std::move (standard);
        darkLookAndFeel = std::move (dark);
    }

    void AppBase::applyColourSchemes()
    {
        if (auto& factory = getLookAndFeelFactory(); factory.applyColourScheme != nullptr)
        {
            for (auto* lookAndFeel : { standardLookAndFeel.get(), darkLookAndFeel.get() })
                if (lookAndFeel != nullptr)
                    factory.applyColourScheme (*lookAndFeel);
        }
    }

    juce::String AppBase::getApplicationName() const       { return Version().applicationName; }
    juce::String AppBase::getProductName() const           { return Version().productName; }

    juce::String AppBase::getVersionString() const
    {
        return Version().getVersionText() + " " + getEditionSuffix();
    }

    void AppBase::initialiseWithCommandLine (const juce::String& commandLine)
    {
        backgroundJobs = std::make_unique<BackgroundJobManager>();
        lastCommandLine = commandLine;

        auto window = createMainWindow (commandLine);
        deleteMainWindow();
        mainWindow = std::move (window);

        if (mainWindow != nullptr)
        {
            mainWindow->setVisible (true);
            mainWindow->toFront (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0);
        }

        AppBase::refreshMenuBar();
    }

    void AppBase::closeMainWindow()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        // Index 0 is the top of the modal stack: the most recent box is dismissed first.
        juce::Array<juce::Component::SafePointer<juce::Component>> active;

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            active.add (modal.getModalComponent (i));

        for (auto& component : active)
            if (component != nullptr)
                component->exitModalState (0);

        if (auto* document = dynamic_cast<juce::DocumentWindow*> (mainWindow.get()))
            document->setMenuBar (nullptr);

        deleteMainWindow();
    }

    void AppBase::deleteMainWindow()
    {
        // The window may ask for the main window while it goes; it is no longer that one.
        auto window = std::move (mainWindow);
        window.reset();
    }

    bool AppBase::systemRequestedQuit()
    {
        if (auto* client = dynamic_cast<IClientWindow*> (getMainClientWindow()))
            if (! client->canCloseDocument (true))
                return false;

        juce::JUCEApplicationBase::quit();
        return true;
    }

    void AppBase::closeLobbyView()
    {
        if (auto* client = dynamic_cast<IClientWindow*> (getMainClientWindow()))
            client->closeLobbyView();
    }

    void AppBase::showLobbyPageAsync (int sheetId, int pageId)
    {
        if (auto* client = dynamic_cast<IClientWindow*> (getMainClientWindow()))
            client->showLobbyPageAsync (sheetId, pageId);
    }

    void AppBase::reportCrash (const juce::String&, const void*, bool&, juce::String&)
    {
    }

    int AppBase::setColourTheme (int theme, bool)
    {
        const int inForce = theme == 0 ? 0 : 2;
        auto* chosen = inForce == 0 ? standardLookAndFeel.get() : darkLookAndFeel.get();

        if (chosen != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() != chosen)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (chosen);

            // Fonts resolved under the previous look-and-feel may name another typeface.
            juce::Typeface::clearTypefaceCache();
        }

        return inForce;
    }

    juce::String AppBase::getDataFolderName (bool shared) const
    {
        const auto company = getCompanyName();
        const juce::String folder = shared ? juce::String ("Shared") : getProductName();
        return company.isNotEmpty() ? company + "/" + folder : folder;
    }

    void AppBase::saveSettingsIfNeeded()
    {
        if (auto* settings = getSettings())
        {
            const juce::ScopedLock sl (settings->getLock());
            settings->saveIfNeeded();
        }
    }

    int AppBase::getToolbarHeight()
    {
        // The line unit of the look-and-feel in force: its standard font's height, rounded up by a half.
        const auto lineUnit = juce::roundToInt (juce::LookAndFeel::getDefaultLookAndFeel().getAlertWindowMessageFont().getHeight() + 0.5f);
        return juce::roundToInt (toolbarHeightInLines * (float) lineUnit);
    }

    std::unique_ptr<juce::TopLevelWindow> AppBase::createMainWindow (const juce::String&)
    {
        return {};
    }

    void AppBase::refreshMenuBar()
    {
        if (auto* model = dynamic_cast<juce::MenuBarModel*> (mainWindow.get()))
            model->menuItemsChanged();
        else if (auto* clientModel = dynamic_cast<juce::MenuBarModel*> (getMainClientWindow()))
            clientModel->menuItemsChanged();
    }

    juce::String AppBase::getCommandName (int commandId)
    {
        return getCommandManager().getNameOfCommand (commandId);
    }

    juce::String AppBase::getCommandDescription (int commandId)
    {
        if (auto* info = getCommandManager().getCommandForID (commandId))
            return info->description.isNotEmpty() ? info->description : info->shortName;

        return {};
    }

    void AppBase::saveAudioDeviceState()
    {
        auto* settings = getSettings();

        if (settings == nullptr)
            return;

        auto state = getAudioDeviceManager().createStateXml();
        settings->setValue (audioDeviceStateKey, state.get());

        const juce::ScopedLock sl (settings->getLock());
        settings->saveIfNeeded();
    }

    bool AppBase::invokeCommand (int commandId, bool asynchronously)
    {
        juce::ApplicationCommandTarget::InvocationInfo info (commandId);

        if (getCommandManager().invoke (info, asynchronously))
            return true;

        for (auto* candidate : { getMainClientWindow(), static_cast<juce::Component*> (mainWindow.get()) })
        {
            if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*> (candidate))
            {
                if (target->invoke (info, asynchronously))
                {
                    getCommandManager().commandStatusChanged();
                    return true;
                }
            }
        }

        return false;
    }

    juce::ApplicationCommandManager& AppBase::getCommandManager()
    {
        if (commandManager == nullptr)
            commandManager = std::make_unique<juce::ApplicationCommandManager>();

        return *commandManager;
    }

    juce::PropertiesFile* AppBase::getSettings()
    {
        if (settingsFile == nullptr)
        {
            const auto file = getAppDataFile (getMainSettingsName(), getConfigExtension(), false);

            if (file == juce::File())
                return nullptr;

            juce::PropertiesFile::Options options;
            options.commonToAllUsers = false;
            options.ignoreCaseOfKeyNames = false;
            options.doNotSave = false;
            options.millisecondsBeforeSaving = settingsSaveDelayMs;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            options.processLock = nullptr;

            settingsFile = std::make_unique<juce::PropertiesFile> (file, options);
            addDefaultSettings (*settingsFile);
            settingsFile->reload();
            settingsLoaded (*settingsFile);
        }

        return settingsFile.get();
    }

    //==============================================================================
    void AppBase::saveWindowPosition (const juce::String& stateText)
    {
        if (auto* settings = getSettings())
            settings->setValue (windowPositionKey, stateText);
    }

    juce::String AppBase::restoreWindowPosition()
    {
        const auto fallback = getDefaultWindowPosition (getMainDisplayArea());

        if (auto* settings = getSettings())
            return settings->getValue (windowPositionKey, fallback);

        return fallback;
    }

    void AppBase::saveWindowState (juce::ResizableWindow* window)
    {
        if (window == nullptr)
            window = dynamic_cast<juce::ResizableWindow*> (mainWindow.get());

        if (window != nullptr)
            saveWindowPosition (window->getWindowStateAsString());
    }

    juce::String AppBase::getDefaultWindowPosition (juce::Rectangle<int> userArea)
    {
        const auto w = juce::jmin (userArea.getWidth(), defaultWindowWidth);
        const auto h = juce::jmin (userArea.getHeight(), defaultWindowHeight);
        const auto x = (userArea.getWidth() - w) / 2;
        const auto y = (userArea.getHeight() - h) / 2;
        return juce::String (x) + " " + juce::String (y) + " " + juce::String (w) + " " + juce::String (h);
    }

    juce::Rectangle<int> AppBase::getMainDisplayArea()
    {
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea;

        return {};
    }

    AppBase::WindowLimits AppBase::getWindowLimits()
    {
        const auto area = getMainDisplayArea();
        return { juce::jmin (area.getWidth(), minimumWindowWidth), juce::jmin (area.getHeight(), minimumWindowHeight),
                 area.getWidth(), area.getHeight() };
    }

    //==============================================================================
    juce::File AppBase::getAppDataFile (const juce::String& name, const juce::String& extension, bool shared) const
    {
        const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

        if (base.getFullPathName().isEmpty())
            return {};

        auto folderName = getDataFolderName (shared);

        if (folderName.isEmpty())
            folderName = getProductName();

        const auto folder = base.getChildFile (folderName);

        if (extension.startsWithChar ('.'))
            return folder.getChildFile (name).withFileExtension (extension);

        return folder.getChildFile (name + "." + extension);
    }

    bool AppBase::writeFileData (const juce::File& file, const void* data, size_t size)
    {
        if (data == nullptr)
            size = 0;

        return plat::AtomicFile::replace (file, data, size).wasOk();
    }

    juce::File AppBase::getTempFile (const juce::String& name, const juce::String& extension) const
    {
        const auto folder = plat::PrivateFolder::getTempFolder().getChildFile (juce::File::createLegalFileName (getProductName()));

        if (plat::PrivateFolder::makePrivate (folder).failed())
            return {};

        if (extension.startsWithChar ('.'))
            return folder.getChildFile (name).withFileExtension (extension);

        return folder.getChildFile (name + "." + extension);
    }

    //==============================================================================
    void AppBase::registerRecentList (const juce::String& name)
    {
        if (recentFiles.count (name) > 0)
            return;

        recentFiles[name].setMaxNumberOfItems (defaultRecentListSize);
        recentFolders[name].setMaxNumberOfItems (defaultRecentListSize);
    }

    void AppBase::addRecentFile (const juce::String& name, const FileURL& file)
    {
        const auto files = recentFiles.find (name);
        const auto folders = recentFolders.find (name);

        if (files == recentFiles.end() || folders == recentFolders.end())
            return;

        files->second.addFile (file);

        if (file.isLocalFile())
            folders->second.addFile (file.getLocalFile().getParentDirectory());

        if (auto* settings = getSettings())
        {
            settings->setValue (getRecentListKey (name, false), files->second.toString());
            settings->setValue (getRecentListKey (name, true), folders->second.toString());
        }
    }

    const RecentFileURLList& AppBase::getRecentFiles (const juce::String& name) const
    {
        const auto found = recentFiles.find (name);
        return found != recentFiles.end() ? found->second : getEmptyRecentList();
    }

    juce::File AppBase::getRecentFolder (const juce::String& name, const juce::File& defaultFolder)
    {
        if (const auto found = recentFolders.find (name); found != recentFolders.end())
        {
            found->second.removeNonExistentFiles();

            if (found->second.getNumFiles() > 0)
                return found->second.getFile (0);
        }

        if (defaultFolder != juce::File() && defaultFolder.exists())
            return defaultFolder;

        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        return documents.exists() ? documents : juce::File();
    }

    void AppBase::loadRecentLists()
    {
        auto* settings = getSettings();

        if (settings == nullptr)
            return;

        // Both list types clear themselves and keep their maximum when restored.
        const auto restore = [settings] (auto& lists, bool folders)
        {
            for (auto& [name, list] : lists)
                if (const auto stored = settings->getValue (getRecentListKey (name, folders)).trim(); stored.isNotEmpty())
                    list.restoreFromString (stored);
        };

        restore (recentFiles, false);
        restore (recentFolders, true);
    }

    juce::String AppBase::getRecentListKey (const juce::String& name, bool folders)
    {
        return "recent_" + name.replaceCharacter (' ', '_') + (folders ? "_dirs" : "_files");
    }

    //==============================================================================
    void AppBase::invokeCommandAsync (int commandId)
    {
        juce::WeakReference<AppBase> target (this);

        juce::MessageManager::callAsync ([target, commandId]
        {
            if (auto* app = target.get())
                app->invokeCommand (commandId, true);
        });
    }

    void AppBase::setCommandTooltip (juce::SettableTooltipClient& client, int commandId)
    {
        const auto text = getCommandDescription (commandId);

        if (text.isEmpty())
            return;

        const auto keys = getKeyPressesDescription (commandId);
        client.setTooltip (keys.isNotEmpty() ? text + " [" + keys + "]" : text);
    }

    juce::String AppBase::getKeyPressesDescription (int commandId)
    {
        auto* mappings = getCommandManager().getKeyMappings();

        if (mappings == nullptr)
            return {};

        juce::StringArray keys;

        for (const auto& key : mappings->getKeyPressesAssignedToCommand (commandId))
            keys.add (key.getTextDescription());

        return keys.joinIntoString (", ");
    }

    void AppBase::setMainWindowTitle (const juce::String& documentName, const juce::File& file, bool modified,
                                      const juce::String& suffix)
    {
        auto* client = getMainClientWindow();
        auto* window = client != nullptr ? client->findParentComponentOfClass<juce::DocumentWindow>() : nullptr;

        if (window == nullptr)
            return;

        auto title = getApplicationName();

        if (documentName.isNotEmpty())
        {
            title << " - " << documentName;

            // Linux windows have no native edited mark, so the title carries it.
            if (modified)
                title << "*";
        }

        if (file.existsAsFile())
            if (auto* peer = window->getPeer())
                peer->setRepresentedFile (file);

        if (suffix.isNotEmpty())
            title << " - " << suffix;

        window->setName (title);
    }

    //==============================================================================
    void AppBase::showInfoAsync (AppBase* app, const juce::String& text)
    {
        postMessageBox ({ "app_info_msg", juce::MessageBoxIconType::InfoIcon, productNameOf (app), text });
    }

    void AppBase::showWarningAsync (AppBase*, const juce::String& text)
    {
        // The information icon, as every box of the program that only tells something.
        postMessageBox ({ "app_warn_msg", juce::MessageBoxIconType::InfoIcon, "Warning", text });
    }

    void AppBase::showErrorAsync (AppBase*, const juce::String& text)
    {
        postMessageBox ({ "app_err_msg", juce::MessageBoxIconType::WarningIcon, "Error", text });
    }

    void AppBase::showQuestionAsync (AppBase* app, const juce::String& text,
                                     juce::ModalComponentManager::Callback* callback, const juce::String& okText)
    {
        std::shared_ptr<juce::ModalComponentManager::Callback> owned (callback);

        if (text.isEmpty())
            return;

        PostedMessageBox box { "app_ask_msg", juce::MessageBoxIconType::QuestionIcon, productNameOf (app), text, okText };
        box.isQuestion = true;
        box.callback = std::move (owned);
        postMessageBox (std::move (box));
    }

    std::unique_ptr<juce::AlertWindow> AppBase::showBusyWindow (const juce::String& title, const juce::String& message)
    {
        std::unique_ptr<juce::AlertWindow> window (
            juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (title, message, {}, {}, {},
                                                                          juce::MessageBoxIconType::NoIcon, 0,
                                                                          getMainClientWindow()));

        if (window != nullptr)
            window->enterModalState (true, nullptr, false);

        return window;
    }

    void AppBase::showMessageBubble (const juce::String& text, juce::Component* target)
    {
        auto* client = getMainClientWindow();

        if (client == nullptr)
            return;

        bubble.reset();
        bubble = std::make_unique<BubbleComponent> (*this);
        bubble->addToDesktop (0);

        auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
        auto font = lookAndFeel.getAlertWindowMessageFont();

        juce::AttributedString message;
        message.append (text, font.withHeight (font.getHeight() * bubbleFontScale),
                        lookAndFeel.findColour (juce::Label::textColourId));

        if (target != nullptr)
        {
            bubble->showAt (target, message, bubbleDurationMs, true, false);
        }
        else
        {
            const auto area = client->getScreenBounds();
            bubble->showAt (juce::Rectangle<int> (area.getX() + area.getWidth() / 2, area.getY(), 1, 1),
                            message, bubbleDurationMs, true, false);
        }
    }

    void AppBase::showMessageSplash (const juce::String& text, float sizeFactor)
    {
        if (text.isEmpty())
        {
            removeSplash();
            return;
        }

        removeSplash();

        if (auto& factory = getSplashFactory(); factory.create != nullptr && factory.show != nullptr)
            splash = factory.create();

        if (splash == nullptr)
            splash = std::make_unique<StandInSplashMessage>();

        splashWatcher = std::make_unique<SplashWatcher> (*this, *splash);
        splash->addToDesktop (0);

        auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
        auto font = lookAndFeel.getAlertWindowMessageFont();

        if (sizeFactor < smallestSplashSizeFactor)
            sizeFactor = 1.0f;

        juce::AttributedString message;
        message.append (text, font.withHeight (font.getHeight() * sizeFactor),
                        lookAndFeel.findColour (juce::Label::textColourId));

        if (auto* standIn = dynamic_cast<StandInSplashMessage*> (splash.get()))
            standIn->showMessage (message, splashDurationMs, mainWindow.get());
        else
            getSplashFactory().show (*splash, message, splashDurationMs);
    }

    void AppBase::removeSplash()
    {
        splashWatcher.reset();
        splash.reset();
    }

    void AppBase::setSplashFactory (SplashFactory factory)
    {
        getSplashFactory() = std::move (factory);
    }

    void AppBase::setFullClientDialogFactory (FullClientDialogFactory factory)
    {
        getFullClientDialogFactory() = std::move (factory);
    }

    bool AppBase::showFullClientDialog (const juce::String& title, juce::Component* content, bool dismissButtonShown,
                                        bool dismissOnOutsideClick, float veil)
    {
        auto* client = getMainClientWindow();
        auto& factory = getFullClientDialogFactory();

        if (content == nullptr || client == nullptr || factory.launch == nullptr)
            return false;

        fullClientDialog = factory.launch (*client, title, content, dismissButtonShown, dismissOnOutsideClick, veil);
        return fullClientDialog != nullptr;
    }

    juce::Component* AppBase::getMessageBubble() const noexcept    { return bubble.get(); }
    juce::Component* AppBase::getMessageSplash() const noexcept    { return splash.get(); }

    //==============================================================================
    juce::AudioDeviceManager& AppBase::getAudioDeviceManager()
    {
        if (auto* existing = audioDeviceManager.load())
            return *existing;

        audioDeviceManagerOwner = std::make_unique<juce::AudioDeviceManager>();
        addAudioDeviceTypes (*audioDeviceManagerOwner);
        audioDeviceManager.store (audioDeviceManagerOwner.get());

        initialiseAudioDevice (true);

        masterMixer = std::make_unique<MasterMixer>();
        audioDeviceManagerOwner->addAudioCallback (masterMixer.get());

        return *audioDeviceManagerOwner;
    }

    juce::AudioDeviceManager* AppBase::getAudioDeviceManagerWithoutCreating() noexcept
    {
        return audioDeviceManager.load();
    }

    MasterMixer& AppBase::getMasterMixer()
    {
        getAudioDeviceManager();
        return *masterMixer;
    }

    void AppBase::initialiseAudioDevice (bool inputsWanted)
    {
        auto& manager = getAudioDeviceManager();

        std::unique_ptr<juce::XmlElement> stored;

        if (auto* settings = getSettings())
            stored = settings->getXmlValue (audioDeviceStateKey);

        manager.getAvailableDeviceTypes();

        const auto* state = stored != nullptr && stored->hasTagName ("DEVICESETUP") ? stored.get() : nullptr;

        // A machine without usable devices simply has no open device; JUCE's error text says no more.
        manager.initialise (inputsWanted ? 2 : 0, 2, state, true, {}, nullptr);
    }

    juce::String AppBase::getAudioDeviceReport()
    {
        return createAudioDeviceReport (getAudioDeviceManager());
    }

    juce::String AppBase::createAudioDeviceReport (juce::AudioDeviceManager& manager)
    {
        juce::String report;
        auto* type = manager.getCurrentDeviceTypeObject();
        report << "Current audio device type: " << (type != nullptr ? type->getTypeName() : juce::String ("<none>")) << crlf;

        if (auto* device = manager.getCurrentAudioDevice())
        {
            report << "Current audio device: " << device->getName().quoted() << crlf
                   << "Sample rate: " << juce::String (device->getCurrentSampleRate()) << " Hz" << crlf
                   << "Block size: " << device->getCurrentBufferSizeSamples() << " samples" << crlf
                   << "Output Latency: " << device->getOutputLatencyInSamples() << " samples" << crlf
                   << "Input Latency: " << device->getInputLatencyInSamples() << " samples" << crlf
                   << "Bit depth: " << device->getCurrentBitDepth() << crlf
                   << "Input channel names: " << device->getInputChannelNames().joinIntoString (", ") << crlf
                   << "Active input channels: " << joinNumbers (device->getActiveInputChannels()) << crlf
                   << "Output channel names: " << device->getOutputChannelNames().joinIntoString (", ") << crlf
                   << "Active output channels: " << joinNumbers (device->getActiveOutputChannels()) << crlf;
        }
        else
        {
            report << "No audio device open" << crlf;
        }

        return report;
    }

    int AppBase::getNumActiveOutputChannels()
    {
        auto* device = getAudioDeviceManager().getCurrentAudioDevice();
        return device != nullptr ? device->getActiveOutputChannels().countNumberOfSetBits() : 0;
    }

    int AppBase::getNumActiveInputChannels()
    {
        auto* device = getAudioDeviceManager().getCurrentAudioDevice();
        return device != nullptr ? device->getActiveInputChannels().countNumberOfSetBits() : 0;
    }

    juce::String AppBase::getAudioDeviceQuestion()
    {
        return juce::String ("You have not yet selected an audio device. Would you like to select your audio device "
                             "driver now (_DRV_ recommended)?")
                   .replace ("_DRV_", "ASIO compatible driver ");
    }

    void AppBase::askUserForAudioDeviceSelect (std::function<void()> onOk)
    {
        struct AskUserModalCallback : juce::ModalComponentManager::Callback
        {
            explicit AskUserModalCallback (std::function<void()> f) : function (std::move (f)) {}

            void modalStateFinished (int result) override
            {
                if (result == 1 && function != nullptr)
                    function();
            }

            std::function<void()> function;
        };

        showQuestionAsync (this, getAudioDeviceQuestion(), new AskUserModalCallback (std::move (onOk)), "OK");
    }

    void AppBase::addAudioDeviceTypes (juce::AudioDeviceManager& manager)
    {
        const auto choice = juce::SystemStats::getEnvironmentVariable (audioDeviceTypesVariable, {});

        // A manager that holds a type already does not add the system's types, so the tests'
        // choice keeps every real device untouched.
        if (choice == "fake")
            manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType>());
        else if (choice == "none")
            manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (plat::FakeAudioDevice::Options(),
                                                                                   plat::FakeAudioDeviceType::defaultTypeName,
                                                                                   juce::StringArray()));
    }

    //==============================================================================
    juce::ComponentPeer* AppBase::getMainClientPeer() const
    {
        // A component's peer is that of the window it sits in.
        auto* client = getMainClientWindow();
        return client != nullptr ? client->getPeer() : nullptr;
    }

    juce::StringArray AppBase::getAvailableRenderers()
    {
        auto* client = getMainClientWindow();

        if (client == nullptr)
            return {};

        juce::StringArray renderers;

        if (auto* peer = client->getPeer())
            renderers = peer->getAvailableRenderingEngines();
        else
            renderers.add (softwareRendererName);

        renderers.add (openGLRendererName);
        return renderers;
    }

    int AppBase::getCurrentRenderer()
    {
        auto* client = getMainClientWindow();

        if (client == nullptr)
            return softwareRenderer;

        if (openGLAttached)
            return openGLRenderer;

        if (auto* peer = client->getPeer())
            return peer->getCurrentRenderingEngine();

        return softwareRenderer;
    }

    void AppBase::setRenderer (int newRendererId)
    {
        auto* client = getMainClientWindow();

        if (client == nullptr)
            return;

        if (rendererId == openGLRenderer)
        {
            openGLContext.detach();
            openGLContext.setRenderer (nullptr);
            openGLAttached = false;
        }

        if (newRendererId == noRenderer)
        {
            rendererId = noRenderer;
            return;
        }

        if (newRendererId == openGLRenderer)
        {
            openGLContext.setRenderer (dynamic_cast<juce::OpenGLRenderer*> (client));
            openGLContext.attachTo (*client->getTopLevelComponent());
            openGLAttached = true;
            rendererId = openGLRenderer;
            AppLog::logEvent ("set render: openGL");
            return;
        }

        auto* peer = getMainClientPeer();

        if (peer == nullptr)
            return;

        // Only the engines this window system has are passed on (on Linux, the software one).
        if (juce::isPositiveAndBelow (newRendererId, peer->getAvailableRenderingEngines().size()))
            peer->setCurrentRenderingEngine (newRendererId);

        logRendererChoice (newRendererId);
        rendererId = newRendererId;
    }

    void AppBase::logRendererChoice (int id)
    {
        juce::String name;

        switch (id)
        {
            case softwareRenderer:  name = "software"; break;
            case direct2DRenderer:  name = "d3d"; break;
            default:                name = "unknown " + juce::String (id); break;
        }

        AppLog::logEvent ("set render: " + name);
    }

    void AppBase::setNativeRenderingEngine (int index)
    {
        auto* peer = getMainClientPeer();

        if (peer == nullptr || peer->getNativeHandle() == nullptr || peer->getCurrentRenderingEngine() == index)
            return;

        if (juce::isPositiveAndBelow (index, peer->getAvailableRenderingEngines().size()))
            peer->setCurrentRenderingEngine (index);
    }

    int AppBase::getNativeRenderingEngine()
    {
        auto* peer = getMainClientPeer();
        return peer != nullptr ? peer->getCurrentRenderingEngine() : 0;
    }

    void AppBase::setRepaintDisplay (int value) noexcept   { repaintDisplay.store (value); }
    int AppBase::getRepaintDisplay() noexcept              { return repaintDisplay.load(); }
}
