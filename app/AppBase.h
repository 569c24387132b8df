#pragma once

#include "app/AppGlobalHook.h"
#include "app/FileURL.h"
#include "app/RecentFileURLList.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <map>
#include <memory>

namespace cmn
{
    class BackgroundJobManager;
    class MasterMixer;

    /** The base of the one app-global object of the process: what any application of this family
        needs from start to end.

        It holds the virtual start-up and shut-down operations that the application object calls,
        the data folder and file naming, the main settings file, the recent file and folder lists,
        the stored window position, the light and dark look-and-feels and the colour theme, the
        command manager with command invocation, the main window and the main client window,
        message boxes and transient messages, the process-wide audio device with its mixing
        callback, report and saved state, and the choice of the window renderer.

        Message thread, except where an operation says otherwise.
    */
    class AppBase : public juce::ApplicationCommandTarget,
                    public AppGlobalHook
    {
    public:
        //==============================================================================
        /** Makes the look-and-feel of one colour theme and refreshes its derived colours. The
            executable installs the user-interface kit's look-and-feels with this; without one a
            plain stand-in in the theme's colours is used. */
        struct LookAndFeelFactory
        {
            std::function<std::unique_ptr<juce::LookAndFeel> (bool dark)> create;
            std::function<void (juce::LookAndFeel&)> applyColourScheme;
        };

        /** Makes the component of the splash notification and shows a message in it. The
            executable installs the user-interface kit's splash with this; without one a plain
            stand-in is used. */
        struct SplashFactory
        {
            std::function<std::unique_ptr<juce::Component>()> create;
            std::function<void (juce::Component&, const juce::AttributedString&, int durationMs)> show;
        };

        /** Shows a modal full-client dialog over the main client window: given the client window,
            the title, the content (which passes to the dialog), the two dismissal flags and the
            veil, it answers the dialog, or null when none opened. The executable installs the
            user-interface kit's dialog with this; without one no dialog is shown. */
        struct FullClientDialogFactory
        {
            std::function<juce::Component* (juce::Component& client, const juce::String& title, juce::Component* content,
                                            bool dismissButtonShown, bool dismissOnOutsideClick, float veil)> launch;
        };

        /** Window renderer ids. */
        static constexpr int softwareRenderer = 0;
        static constexpr int direct2DRenderer = 1;
        static constexpr int openGLRenderer = 2;
        static constexpr int noRenderer = 10;

        /** The entries a recent list keeps unless changed. */
        static constexpr int defaultRecentListSize = 10;

        /** The largest default window, and the smallest window the limits allow. */
        static constexpr int defaultWindowWidth = 1366, defaultWindowHeight = 800;
        static constexpr int minimumWindowWidth = 1024, minimumWindowHeight = 640;

        /** How long the main settings file waits after a change before writing itself. */
        static constexpr int settingsSaveDelayMs = 3000;

        /** The splash notification's time on screen, and the bubble's time before it fades. */
        static constexpr int splashDurationMs = 1000;
        static constexpr int bubbleDurationMs = 500;
        static constexpr int bubbleFadeOutMs = 1200;

        /** Settings keys of the base. */
        static constexpr const char* windowPositionKey = "wnd.pos";
        static constexpr const char* darkThemeKey = "dark.theme";
        static constexpr const char* audioDeviceStateKey = "audio.device.state";

        /** Selects the audio device types for tests and benchmarks only: "fake" offers one fake
            device that runs without a sound card, "none" a machine without any audio device.
            Any other value, or none, gives the system's device types. */
        static constexpr const char* audioDeviceTypesVariable = "QUENDRA_SARN_AUDIO";

        //==============================================================================
        AppBase();
        ~AppBase() override;

        //==============================================================================
        // juce::ApplicationCommandTarget
        juce::ApplicationCommandTarget* getNextCommandTarget() override     { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& commands) override;
        void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& result) override;
        bool perform (const InvocationInfo& info) override;

        //==============================================================================
        /** Starts the application's services; runs once, called by the application object. */
        virtual void startUp();

        /** Saves and releases the services; does nothing when start-up never ran or shut-down
            already ran. */
        virtual void shutDown();

        /** Told when the application came to the front or went to the background. */
        virtual void foregroundChanged (bool isInFront)                 { juce::ignoreUnused (isInFront); }

        /** Make the light and the dark look-and-feel. */
        virtual std::unique_ptr<juce::LookAndFeel> createStandardLookAndFeel();
        virtual std::unique_ptr<juce::LookAndFeel> createDarkLookAndFeel();

        /** The names and version of the application, from its version record. */
        virtual juce::String getApplicationName() const;
        virtual juce::String getProductName() const;
        virtual juce::String getVersionString() const;
        juce::String getEditionSuffix() const override                  { return {}; }

        /** The number of embedded resources. */
        virtual int getResourceCount() const = 0;

        /** Whether a second instance may run beside this one. */
        virtual bool moreThanOneInstanceAllowed()                       { return false; }

        /** Creates the background jobs and the main window, and shows the window. */
        virtual void initialiseWithCommandLine (const juce::String& commandLine);

        /** Dismisses every modal component and deletes the main window. */
        virtual void closeMainWindow();

        /** Quits unless the document shown may not be closed; answers whether the quit was asked. */
        virtual bool systemRequestedQuit();

        /** Told the command line of a second start. */
        virtual void anotherInstanceStarted (const juce::String& commandLine)  { lastCommandLine = commandLine; }

        /** Runs on the crashing thread: may ask the user and sets whether and how to restart. */
        virtual void reportCrash (const juce::String& systemDescription, const void* crashDetails,
                                  bool& restart, juce::String& commandLine);

        /** Told when the system suspends or resumes the application. */
        virtual void suspended()                                        {}
        virtual void resumed()                                          {}

        /** Makes the light (0) or the dark (any other number) look-and-feel the default; answers
            the theme in force, 0 or 2. */
        virtual int setColourTheme (int theme, bool save);

        /** The maker's name, which heads the data folders; empty for none. */
        virtual juce::String getCompanyName() const                     { return {}; }

        /** The data folder, relative to the user's application data folder: the maker's folder
            followed by "Shared" or by the product's name. */
        juce::String getDataFolderName (bool shared) const;

        /** The name of the main settings file. */
        virtual juce::String getMainSettingsName() const                { return getProductName(); }

        /** The extension of the base's settings file. */
        juce::String getConfigExtension() const                         { return "cfg"; }

        /** Writes the application's defaults into the main settings before the stored values. */
        virtual void addDefaultSettings (juce::PropertySet& settings)   { juce::ignoreUnused (settings); }

        /** Told once the base's settings file was read. */
        virtual void settingsLoaded (juce::PropertiesFile& settings)    { juce::ignoreUnused (settings); }

        /** Writes the settings file when it has unsaved changes. */
        void saveSettingsIfNeeded();

        /** The height of the main toolbar strip. */
        virtual int getToolbarHeight();

        /** Hooks of the views and transient messages. */
        virtual void welcomeViewShown()                                 {}
        virtual void messageShown()                                     {}
        virtual void messageHidden()                                    {}

        /** Makes the main window for a command line; none in the base. */
        virtual std::unique_ptr<juce::TopLevelWindow> createMainWindow (const juce::String& commandLine);

        /** Tells the menu bar model that its items changed. */
        virtual void refreshMenuBar();

        /** The short name and the description of a command; empty for an id without a command. */
        juce::String getCommandName (int commandId);
        juce::String getCommandDescription (int commandId);

        /** Whether a modal component may be dismissed from outside. */
        virtual bool canDismissModalComponent (juce::Component* component)  { juce::ignoreUnused (component); return true; }

        /** Stores the audio device's chosen setup in the settings and saves them. */
        virtual void saveAudioDeviceState();

        /** The main window, or null. */
        juce::TopLevelWindow* getMainWindow() const noexcept            { return mainWindow.get(); }

        /** Runs a command through the command manager, then the main client window, then the main
            window; answers whether one performed it. */
        virtual bool invokeCommand (int commandId, bool asynchronously);

        /** The application's command manager, made on first use. */
        juce::ApplicationCommandManager& getCommandManager();

        /** The main settings file. */
        virtual juce::PropertiesFile* getSettings();

        /** Stores, and answers, the main window's state text (JUCE's window state). */
        void saveWindowPosition (const juce::String& stateText);
        juce::String restoreWindowPosition();

        /** Stores the state of a window (null: the main window). */
        void saveWindowState (juce::ResizableWindow* window);

        /** The window state that centres the default window size in a display's user area. */
        static juce::String getDefaultWindowPosition (juce::Rectangle<int> userArea);

        /** The user area of the main display; empty without a display. */
        static juce::Rectangle<int> getMainDisplayArea();

        /** The window limits: the smallest and the largest main window. */
        struct WindowLimits
        {
            int minimumWidth = 0, minimumHeight = 0, maximumWidth = 0, maximumHeight = 0;
        };

        static WindowLimits getWindowLimits();

        //==============================================================================
        /** A file in the data folder; the extension replaces the name's own when it begins with a
            dot. Empty when the system has no application data folder. */
        juce::File getAppDataFile (const juce::String& name, const juce::String& extension, bool shared) const;

        /** Replaces a file's content with the given bytes (none: an empty file), all at once: a
            failed write leaves the previous file as it was. Any thread. */
        static bool writeFileData (const juce::File& file, const void* data, size_t size);

        /** A file named like getAppDataFile's in the product's folder inside the per-user private
            temporary folder. */
        juce::File getTempFile (const juce::String& name, const juce::String& extension) const;

        //==============================================================================
        /** Registers a recent list (files and their folders) under a name. */
        void registerRecentList (const juce::String& name);

        /** Puts a document at the front of a registered list (a local file's folder at the front
            of its folders) and stores both lists in the settings. */
        void addRecentFile (const juce::String& name, const FileURL& file);

        /** The recent files of a list; empty for an unregistered name. */
        const RecentFileURLList& getRecentFiles (const juce::String& name) const;

        /** The most recent existing folder of a list, else the default folder when it exists,
            else the user's documents folder. */
        juce::File getRecentFolder (const juce::String& name, const juce::File& defaultFolder);

        /** Reads every registered list from the settings. */
        void loadRecentLists();

        /** The settings key of a recent list. */
        static juce::String getRecentListKey (const juce::String& name, bool folders);

        //==============================================================================
        /** Posts a call of invokeCommand (asynchronously) to the message thread; nothing happens
            when the app-global object is gone by then. Any thread. */
        void invokeCommandAsync (int commandId);

        /** Gives a tooltip client the command's description and its keys in brackets. */
        void setCommandTooltip (juce::SettableTooltipClient& client, int commandId);

        /** The keys assigned to a command, joined with ", ". */
        juce::String getKeyPressesDescription (int commandId);

        /** Sets the title of the window around the main client window. */
        void setMainWindowTitle (const juce::String& documentName, const juce::File& file, bool modified,
                                 const juce::String& suffix);

        /** Leaves the settings view of the main client window, or opens it at a sheet and page;
            nothing without a main client window. */
        void closeLobbyView();
        void showLobbyPageAsync (int sheetId, int pageId);

        /** The main client window registers itself here, and clears itself when it goes. */
        void setMainClientWindow (juce::Component* client) noexcept    { mainClientWindow = client; }
        juce::Component* getMainClientWindow() const noexcept           { return mainClientWindow.getComponent(); }

        /** Shows the content (which passes to the dialog) as a modal full-client dialog over the main
            client window and remembers the dialog; false, with the content left to the caller, when
            the content is null or there is no main client window. Otherwise answers whether the
            dialog still exists. The dialog comes from the installed FullClientDialogFactory; without
            one nothing is shown and the answer is false. */
        bool showFullClientDialog (const juce::String& title, juce::Component* content, bool dismissButtonShown,
                                   bool dismissOnOutsideClick, float veil);

        /** The last full-client dialog shown, while it exists. */
        juce::Component* getFullClientDialog() const noexcept           { return fullClientDialog.getComponent(); }

        //==============================================================================
        /** Installs the look-and-feel factory for every app-global object made afterwards. */
        static void setLookAndFeelFactory (LookAndFeelFactory factory);

        /** Installs the maker of the splash notification's component (see SplashFactory). */
        static void setSplashFactory (SplashFactory factory);

        /** Installs the maker of full-client dialogs (see FullClientDialogFactory). */
        static void setFullClientDialogFactory (FullClientDialogFactory factory);

        /** The two look-and-feels (null before they exist). */
        juce::LookAndFeel* getStandardLookAndFeel() const noexcept      { return standardLookAndFeel.get(); }
        juce::LookAndFeel* getDarkLookAndFeel() const noexcept          { return darkLookAndFeel.get(); }

        /** The audio file formats the program reads. */
        juce::AudioFormatManager& getAudioFormatManager() noexcept     { return audioFormats; }

        /** The background jobs (null before the main window is made). */
        BackgroundJobManager* getBackgroundJobManager() const noexcept { return backgroundJobs.get(); }

        /** False until start-up completed, and again once shut-down ran. */
        bool isRunning() const noexcept                                 { return ! notRunning; }

        //==============================================================================
        /** Message boxes; callable from any thread. Each posts the box to the message thread and
            logs its event with the text there; an empty text shows and logs nothing. */
        static void showInfoAsync (AppBase* app, const juce::String& text);
        static void showWarningAsync (AppBase* app, const juce::String& text);
        static void showErrorAsync (AppBase* app, const juce::String& text);

        /** An OK/Cancel question; the callback (owned from now on) is told 1 for OK, 0 otherwise. */
        static void showQuestionAsync (AppBase* app, const juce::String& text,
                                       juce::ModalComponentManager::Callback* callback, const juce::String& okText);

        /** A modal window without buttons for a long step; the caller deletes it when done. */
        std::unique_ptr<juce::AlertWindow> showBusyWindow (const juce::String& title, const juce::String& message);

        /** A bubble pointing at the component, or at the top of the main client window. */
        void showMessageBubble (const juce::String& text, juce::Component* target);

        /** A message over the main window for a second; an empty text removes it. */
        void showMessageSplash (const juce::String& text, float sizeFactor);

        /** The current bubble and splash components, or null. */
        juce::Component* getMessageBubble() const noexcept;
        juce::Component* getMessageSplash() const noexcept;

        //==============================================================================
        /** The process-wide audio device manager, made and opened on first use. */
        juce::AudioDeviceManager& getAudioDeviceManager();

        /** The audio device manager, or null while none exists. Any thread. */
        static juce::AudioDeviceManager* getAudioDeviceManagerWithoutCreating() noexcept;

        /** The one callback of the audio device, which mixes the program's players; made with the
            audio device manager. */
        MasterMixer& getMasterMixer();

        /** Opens the stored device, or the default one, with two outputs (and two inputs when wanted). */
        void initialiseAudioDevice (bool inputsWanted);

        /** The report of the current audio device, one line each, lines ending in CR LF. */
        juce::String getAudioDeviceReport();

        /** The same report for any device manager. */
        static juce::String createAudioDeviceReport (juce::AudioDeviceManager& manager);

        /** The active channels of the open device; 0 without one. */
        int getNumActiveOutputChannels();
        int getNumActiveInputChannels();

        /** Asks a user without a chosen device whether to choose one; runs the function on OK. */
        void askUserForAudioDeviceSelect (std::function<void()> onOk);

        /** The question askUserForAudioDeviceSelect shows. */
        static juce::String getAudioDeviceQuestion();

        /** Adds the device types of this machine, or of the tests' choice, to a manager. */
        static void addAudioDeviceTypes (juce::AudioDeviceManager& manager);

        /** The renderers the main window can use, its current one, and choosing one by id. */
        juce::StringArray getAvailableRenderers();
        int getCurrentRenderer();
        void setRenderer (int rendererId);
        int getRendererId() const noexcept                              { return rendererId; }

        /** Direct access to the rendering engine of the main client window's native window. */
        void setNativeRenderingEngine (int index);
        int getNativeRenderingEngine();

        /** The process-wide repaint-display flag. */
        static void setRepaintDisplay (int value) noexcept;
        static int getRepaintDisplay() noexcept;

    protected:
        /** Replaces the two look-and-feels. */
        void setLookAndFeels (std::unique_ptr<juce::LookAndFeel> standard, std::unique_ptr<juce::LookAndFeel> dark);

        /** Lets the installed factory refresh the derived colours of both look-and-feels. */
        void applyColourSchemes();

        /** Marks the application as running, so that shut-down does its work. */
        void markRunning() noexcept                                     { notRunning = false; }

        /** The command line kept by initialiseWithCommandLine and anotherInstanceStarted. */
        juce::String lastCommandLine;

    private:
        //==============================================================================
        class BubbleComponent;
        class SplashWatcher;

        void deleteMainWindow();
        void removeSplash();
        static void releaseAudioDevice();
        void logRendererChoice (int id);
        juce::ComponentPeer* getMainClientPeer() const;
        static std::unique_ptr<juce::LookAndFeel> createLookAndFeel (bool dark);

        juce::AudioFormatManager audioFormats;
        bool notRunning = true;
        std::unique_ptr<juce::LookAndFeel> standardLookAndFeel, darkLookAndFeel;
        std::unique_ptr<BackgroundJobManager> backgroundJobs;
        std::unique_ptr<juce::ApplicationCommandManager> commandManager;
        std::unique_ptr<juce::PropertiesFile> settingsFile;
        std::unique_ptr<juce::TooltipWindow> tooltipWindow;
        juce::Component::SafePointer<juce::Component> mainClientWindow;
        juce::Component::SafePointer<juce::Component> fullClientDialog;
        int rendererId = noRenderer;
        std::unique_ptr<juce::TopLevelWindow> mainWindow;
        std::unique_ptr<juce::Component> splash;
        std::unique_ptr<SplashWatcher> splashWatcher;
        std::unique_ptr<BubbleComponent> bubble;
        std::map<juce::String, RecentFileURLList> recentFiles;
        std::map<juce::String, juce::RecentlyOpenedFilesList> recentFolders;
        juce::OpenGLContext openGLContext;
        bool openGLAttached = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (AppBase)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBase)
    };
}
