#pragma once

#include <juce_core/juce_core.h>

namespace plat
{
    /** Tells the desktop which files the program opens: a desktop entry (the freedesktop
        "applications" file that names the program and the types it opens) and a
        shared-mime-info package (which gives each extension its type), both in the user's data
        folder ($XDG_DATA_HOME, else ~/.local/share).

        A file is written (all at once) only when its content changed, and only then are the
        desktop's caches rebuilt with update-mime-database and update-desktop-database; a
        missing tool is not an error. Nothing is written outside the user's data folder, and the
        user's own choices of default programs are left alone.
    */
    class DesktopRegistration final
    {
    public:
        /** One type of file the program opens. */
        struct FileType
        {
            juce::String extension;     ///< without the dot ("gp5")
            juce::String mimeType;      ///< the type the extension gets ("application/x-guitarpro5-tabs")
            juce::String description;   ///< its name for the user ("GuitarPro5 Tabs")
        };

        /** The program as the desktop sees it. */
        struct Application
        {
            juce::String id;            ///< the entry's file name without ".desktop"; the package's too
            juce::String name;          ///< the name shown
            juce::String comment;       ///< one line about it
            juce::File executable;      ///< started with the chosen files
            juce::Array<FileType> fileTypes;
        };

        /** What registerApplication did. */
        struct Outcome
        {
            juce::Result result = juce::Result::ok();
            bool desktopEntryWritten = false;
            bool mimePackageWritten = false;
        };

        /** Writes the entry and the package into the data folder when they changed. */
        static Outcome registerApplication (const Application& application, const juce::File& dataHome);

        /** The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share. */
        static juce::File getUserDataHome();

        //==============================================================================
        /** The text of the desktop entry. */
        static juce::String makeDesktopEntry (const Application& application);

        /** The text of the shared-mime-info package. */
        static juce::String makeMimePackage (const Application& application);

        /** An argument of the entry's Exec line, quoted and escaped as the desktop entry
            format asks, so that any path reaches the program as one argument. */
        static juce::String quoteExecArgument (const juce::String& argument);

    private:
        DesktopRegistration() = delete;
    };
}
