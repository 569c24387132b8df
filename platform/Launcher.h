#pragma once

#include <juce_core/juce_core.h>

namespace plat
{
    /** Starts programs and hands files, folders and addresses to the desktop.

        A program is always started from an argument vector with posix_spawnp, never through a
        shell, so no character of an argument (spaces, quotes, ";", "$(...)") is ever interpreted.
        Files and addresses are opened with "xdg-open", which hands them to the application the
        user chose for their type; nothing here runs the opened file as a program.
    */
    class Launcher final
    {
    public:
        /** What became of a program that was run to its end. */
        struct Outcome
        {
            bool started = false;         ///< the program was found and started
            bool timedOut = false;        ///< it was killed because it ran past the time limit
            int exitCode = -1;            ///< its exit status; 128 + the signal number when a signal ended it
            juce::String output;          ///< its standard output, when capture was asked for
            juce::String errorMessage;    ///< why it could not be started or did not finish

            /** True when the program started, finished in time and exited with status 0. */
            bool succeeded() const noexcept   { return started && ! timedOut && exitCode == 0; }
        };

        /** The kinds of address that openUrl may hand to the desktop. */
        enum UrlKinds
        {
            webUrls  = 1,   ///< absolute http and https addresses
            fileUrls = 2,   ///< absolute file:// addresses of existing local files
            mailUrls = 4    ///< mailto: links
        };

        //==============================================================================
        /** Starts a program and does not wait for it. The first argument is the program, looked up
            in PATH when it holds no slash. The program gets its own session and /dev/null as input;
            it is reaped later without blocking. */
        static juce::Result start (const juce::StringArray& arguments);

        /** Runs a program to its end and answers its exit status, optionally with its standard
            output. With a time limit (milliseconds, negative for none) a program that runs past it
            is killed. */
        static Outcome run (const juce::StringArray& arguments, bool captureOutput = false, int timeoutMs = -1);

        //==============================================================================
        /** True for an absolute http or https address with a host and nothing that a desktop
            handler could read as an option or a second argument. */
        static bool isSafeWebUrl (const juce::String& url);

        /** Opens an existing file or folder with the application the user chose for its type. */
        static juce::Result openWithDesktop (const juce::File& fileOrFolder);

        /** Opens an address with the user's application for it, when it is of an allowed kind
            (a combination of UrlKinds); any other address is refused. */
        static juce::Result openUrl (const juce::String& url, int allowedKinds = webUrls);

        /** Shows the file selected in the user's file manager (the freedesktop FileManager1 call
            through dbus-send, waited for at most a few seconds); when no file manager answers,
            opens the folder that holds it. */
        static juce::Result revealInFileManager (const juce::File& file);

        /** The file:// address of a local file, every byte outside the unreserved characters
            and "/" percent-encoded. */
        static juce::String makeFileUrl (const juce::File& file);

    private:
        Launcher() = delete;
    };
}
