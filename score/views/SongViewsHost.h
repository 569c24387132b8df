#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    class LevelWatcher;
}

namespace pvl
{
    class SongDoc;
    class SongDocEditor;

    /** What the song editor, its toolbar and the song views need of the application around
        them: the active view mode, the open-file dispatcher, command invocation, the main
        window's title, splash and menus, and the application-wide services they listen to.

        The views sit below the application shell, so they reach it only through this host. The
        default host answers from the app-global object where that suffices (commands, title,
        splash, audio devices, the main window) and follows the song editor shown last for the
        view mode; the application installs a host of its own for the rest at start-up, and
        tests install one that records what the views ask for. Message thread only.
    */
    class SongViewsHost
    {
    public:
        SongViewsHost();
        virtual ~SongViewsHost();

        /** The installed host, or the default one. */
        static SongViewsHost& getInstance();

        /** Installs a host (null goes back to the default one); the host must outlive its use. */
        static void setInstance (SongViewsHost* host) noexcept;

        //==============================================================================
        /** The song editor shown in the main window registers here when it is made or activated,
            and leaves when it goes. */
        void setActiveEditor (SongDocEditor* editor) noexcept;
        SongDocEditor* getActiveEditor() const noexcept;

        /** The view mode of the active song editor (0 without one). */
        virtual int getActiveViewMode();

        /** Switches the active song editor's view, showing the message as a splash. */
        virtual void setActiveViewMode (int mode, const juce::String& message);

        //==============================================================================
        /** Opens a file by its path with the main window, the way any file of the user opens;
            true when it opened. Nothing opens without an application. */
        virtual bool openFile (const juce::String& path);

        /** The document the main window shows, or null. */
        virtual std::shared_ptr<SongDoc> getCurrentDocument();

        /** Invokes an application command (asynchronously when asked). */
        virtual bool invokeCommand (int commandId, bool asynchronously);

        /** Sets the main window's title from the document's name, file and changed flag. */
        virtual void updateMainWindowTitle (const juce::String& name, const juce::String& path, bool changed,
                                            const juce::String& suffix);

        /** Shows a short message over the main window. */
        virtual void showSplashMessage (const juce::String& text);

        /** The main window, or null. */
        virtual juce::Component* getMainWindow();

        /** The main window's bounds; without one, the user area of the display under the mouse
            pointer (or of the main display). */
        virtual juce::Rectangle<int> getMainWindowBounds();

        /** True when the main window draws the menu bar itself (then the song editor does not). */
        virtual bool mainWindowHasOwnMenuBar();

        /** The menu names and the menu of one name, built from the document's commands. */
        virtual juce::StringArray getMenuBarNames (SongDoc* document);
        virtual juce::PopupMenu getMenuForName (SongDoc* document, const juce::String& name);

        /** A marker (300 to 398) or track (400 to 498) item of the song editor's menu. */
        virtual void handleDocumentMenuItem (SongDoc& document, int itemId);

        /** The application's command manager, or null. */
        virtual juce::ApplicationCommandManager* getCommandManager();

        //==============================================================================
        /** The formats that read audio files. */
        virtual juce::AudioFormatManager& getAudioFormatManager();

        /** The application's instrument manager and audio device manager, as the change
            broadcasters the views listen to (null when there are none). */
        virtual juce::ChangeBroadcaster* getInstrumentManager();
        virtual juce::ChangeBroadcaster* getAudioDeviceManager();

        /** Adds or removes a listener of both of them. The host relays their changes, so that a
            listener never needs them to outlive it, nor they the listener. */
        void addApplicationListener (juce::ChangeListener* listener);
        void removeApplicationListener (juce::ChangeListener* listener);

        /** The master output level's watcher, or null. */
        virtual cmn::LevelWatcher* getMasterLevelWatcher();

        /** Display preferences the view commands toggle. */
        virtual bool isLeftHandedFretboard();
        virtual bool isColourCodedTabs();
        virtual bool is3dStringsReversed();

    private:
        class ApplicationRelay;

        juce::Component::SafePointer<juce::Component> activeEditor;
        std::unique_ptr<ApplicationRelay> relay;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongViewsHost)
    };
}
