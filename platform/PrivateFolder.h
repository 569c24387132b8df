#pragma once

#include <juce_core/juce_core.h>

namespace plat
{
    /** The per-user private folder that holds the program's caches and temporary files.

        It lies under $XDG_CACHE_HOME (or ~/.cache when that is unset or not absolute), belongs
        to the user and has mode 0700. Whatever already stands at its place is examined without
        following symlinks: a symlink is replaced by a real folder, a folder of ours with a wider
        mode is narrowed, and anything else is refused. When the place cannot be made safe, a
        fresh private folder under the system's temporary folder stands in for the rest of the
        process, so callers always get a folder that no other user can read or plant files in.

        Temporary files and folders are made inside it under random names with exclusive
        creation, never under a name that someone else could guess in the shared /tmp.
    */
    class PrivateFolder final
    {
    public:
        /** The name of the program's folder under the user's cache folder. */
        static constexpr const char* programFolderName = "Quendra Sarn";

        /** The name of the folder for temporary files inside the program's cache folder. */
        static constexpr const char* tempFolderName = "tmp";

        //==============================================================================
        /** The user's cache base folder: $XDG_CACHE_HOME when it is an absolute path, else ~/.cache. */
        static juce::File getUserCacheBase();

        /** The program's private cache folder, created or checked on every call. */
        static juce::File getCacheFolder();

        /** The private folder for temporary files, inside the cache folder. */
        static juce::File getTempFolder();

        //==============================================================================
        /** Makes the given folder a real directory owned by this user with mode 0700.

            Missing parent folders are created with mode 0700. At the folder's own place a symlink
            is removed (never followed) and a real folder made instead; a folder of ours has its
            mode narrowed to 0700; a file or a folder of another user is refused.
        */
        static juce::Result makePrivate (const juce::File& folder);

        //==============================================================================
        /** Creates a new, empty file (mode 0600) with a unique random name in the temp folder.
            The name is the prefix, random characters and the suffix (e.g. ".wav").
            Returns a default File when no file could be created. */
        static juce::File createTempFile (const juce::String& prefix, const juce::String& suffix = {});

        /** Creates a new, empty file (mode 0600) with a unique random name in the given folder,
            which the caller has made private. Returns a default File on failure. */
        static juce::File createTempFileIn (const juce::File& folder, const juce::String& prefix,
                                            const juce::String& suffix = {});

        /** Creates a new, empty folder (mode 0700) with a unique random name in the temp folder.
            Returns a default File on failure. */
        static juce::File createTempFolder (const juce::String& prefix);

        /** Creates a new, empty folder (mode 0700) with a unique random name in the given folder.
            Returns a default File on failure. */
        static juce::File createTempFolderIn (const juce::File& folder, const juce::String& prefix);

        /** A random text of the given length made of letters and digits, from the system's
            secure random source; used for names that others must not predict. */
        static juce::String makeRandomName (int numCharacters);

    private:
        PrivateFolder() = delete;
    };
}
