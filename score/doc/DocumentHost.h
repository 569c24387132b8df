#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pvl
{
    class AppSettings;
    class SongDoc;

    /** The application services that song documents and the format registry use: the settings
        with their recent lists, file choosers and questions, error and busy messages, the audio
        format registry and the private folder that downloaded songs are stored in.

        The app-global object registers its own host; until it does (and in tools), a default
        host answers with JUCE's own dialogs and without settings. Tests register a host that
        answers the dialogs from a script. Message thread.
    */
    class DocumentHost
    {
    public:
        /** What a file chooser is asked for. */
        struct FileRequest
        {
            juce::String title;
            juce::File initialFile;         ///< a folder, or a file whose name is proposed
            juce::String wildcard;          ///< JUCE wildcard patterns separated by ";"
            bool saving = false;
            bool warnAboutOverwrite = false;
        };

        DocumentHost();
        virtual ~DocumentHost();

        /** The registered host, or the default one. */
        static DocumentHost& getInstance();

        /** Registers a host (null goes back to the default one); the host must outlive its use. */
        static void setInstance (DocumentHost* host) noexcept;

        //==============================================================================
        /** The application's settings with the recent lists; null when there are none. */
        virtual AppSettings* getSettings();

        /** The registry of audio file formats. */
        virtual juce::AudioFormatManager& getAudioFormatManager();

        /** The folder that the online song hub stores downloaded songs in: private to the user. */
        virtual juce::File getDownloadFolder();

        //==============================================================================
        /** Shows a file chooser and answers the chosen full path, or an empty text when cancelled. */
        virtual juce::String chooseFile (const FileRequest& request);

        /** Asks a question with two buttons; true for the first. */
        virtual bool askOkCancel (const juce::String& title, const juce::String& message,
                                  const juce::String& okText, const juce::String& cancelText);

        /** Asks a question with three buttons; answers 1 for the first, 2 for the second and 0
            for the third. */
        virtual int askYesNoCancel (const juce::String& title, const juce::String& message,
                                    const juce::String& yesText, const juce::String& noText,
                                    const juce::String& cancelText);

        /** Shows an error message box (title "Error") asynchronously and logs "app_err_msg". */
        virtual void showErrorAsync (const juce::String& message);

        /** Shows a message window for a long operation; the caller deletes it when done. */
        virtual std::unique_ptr<juce::Component> showBusyMessage (const juce::String& message,
                                                                  const juce::String& secondMessage);

        /** Invokes an application command asynchronously (the song-remarks command). */
        virtual void invokeCommandAsync (int commandId);

        //==============================================================================
        /** The document the application shows now; null when none (or without the application). */
        virtual SongDoc* getCurrentSongDocument();

        /** Shows a short text in a bubble pointing at the component, which it outlives safely. */
        virtual void showBubbleMessage (juce::Component& target, const juce::String& text);

        /** Fills the transport menu of the document with the application's commands; nothing
            without the application. */
        virtual void fillTransportMenu (SongDoc& document, juce::PopupMenu& menu);

        /** The view mode of the song editor the main window shows (2 editor view, 4 3D view,
            5 viewer); 0 when none (or without the application). */
        virtual int getActiveViewMode();

        /** Switches the shown song editor to the view mode and shows the message over the main
            window; nothing without the application. */
        virtual void setActiveViewMode (int mode, const juce::String& message);

    private:
        std::unique_ptr<juce::AudioFormatManager> ownAudioFormats;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocumentHost)
    };
}
