#include "platform/PrivateFolder.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{
    namespace
    {
        constexpr mode_t privateFolderMode = 0700;
        constexpr mode_t privateFileMode = 0600;

        // Enough for a name to be unguessable; a clash only costs one more attempt.
        constexpr int randomNameLength = 12;
        constexpr int maxCreationAttempts = 100;


        juce::Result failForFolder (const juce::File& folder, const juce::String& reason)
        {
            return juce::Result::fail ("Cannot use the private folder \"" + folder.getFullPathName()
                                       + "\": " + reason);
        }

        class ScopedFd
        {
        public:
            explicit ScopedFd (int fdToOwn) noexcept : fd (fdToOwn) {}
            ~ScopedFd() { if (fd >= 0) ::close (fd); }
            int get() const noexcept { return fd; }

            ScopedFd (const ScopedFd&) = delete;
            ScopedFd& operator= (const ScopedFd&) = delete;

        private:
            int fd;
        };

        // The folders above the private one are the user's own business (they may well be
        // symlinks to another disk), so only missing ones are made, with the same narrow mode.
        juce::Result makeMissingParents (const juce::File& folder)
        {
            const auto parent = folder.getParentDirectory();
            if (parent == folder)
                return juce::Result::ok();

            struct stat st {};
            if (::stat (parent.getFullPathName().toRawUTF8(), &st) == 0)
                return S_ISDIR (st.st_mode) ? juce::Result::ok()
                                            : failForFolder (folder, "\"" + parent.getFullPathName() + "\" is not a folder");

            if (errno != ENOENT)
                return failForFolder (folder, describeSystemError (errno));

            if (auto r = makeMissingParents (parent); r.failed())
                return r;

            if (::mkdir (parent.getFullPathName().toRawUTF8(), privateFolderMode) != 0 && errno != EEXIST)
                return failForFolder (folder, describeSystemError (errno));

            return juce::Result::ok();
        }

        juce::String makeSafeNamePart (const juce::String& text)
        {
            return text.replaceCharacter ('/', '_');
        }

        juce::File getSystemTempBase()
        {
            const char* tmpdir = std::getenv ("TMPDIR");
            if (tmpdir != nullptr && tmpdir[0] == '/')
                return juce::File (juce::CharPointer_UTF8 (tmpdir));
            return juce::File ("/tmp");
        }

        // Stands in when the user's cache folder cannot be made safe: a folder with a random
        // name, made by mkdtemp (mode 0700, exclusive), kept for the rest of the process.
        juce::File getFallbackFolder()
        {
            static std::mutex lock;
            static juce::File fallback;

            const std::lock_guard<std::mutex> guard (lock);

            if (fallback != juce::File() && PrivateFolder::makePrivate (fallback).wasOk())
                return fallback;

            auto pattern = (getSystemTempBase().getFullPathName() + "/" + PrivateFolder::programFolderName
                            + "-XXXXXX").toStdString();

            if (::mkdtemp (pattern.data()) == nullptr)
                return {};

            fallback = juce::File (juce::String (juce::CharPointer_UTF8 (pattern.c_str())));
            return fallback;
        }
    }

    //==============================================================================
    juce::File PrivateFolder::getUserCacheBase()
    {
        const char* xdg = std::getenv ("XDG_CACHE_HOME");
        if (xdg != nullptr && xdg[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (xdg));

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    }

    juce::File PrivateFolder::getCacheFolder()
    {
        const auto folder = getUserCacheBase().getChildFile (programFolderName);
        if (makePrivate (folder).wasOk())
            return folder;

        return getFallbackFolder();
    }

    juce::File PrivateFolder::getTempFolder()
    {
        const auto cache = getCacheFolder();
        if (cache == juce::File())
            return {};

        const auto folder = cache.getChildFile (tempFolderName);
        if (makePrivate (folder).wasOk())
            return folder;

        return getFallbackFolder();
    }

    //==============================================================================
    juce::Result PrivateFolder::makePrivate (const juce::File& folder)
    {
        if (folder == juce::File() || folder.getParentDirectory() == folder)
            return failForFolder (folder, "not a usable folder path");

        if (auto r = makeMissingParents (folder); r.failed())
            return r;

        const auto* path = folder.getFullPathName().toRawUTF8();

        // Two rounds: the second follows the removal of a symlink that stood in the folder's place.
        for (int round = 0; round < 2; ++round)
        {
            if (::mkdir (path, privateFolderMode) != 0 && errno != EEXIST)
                return failForFolder (folder, describeSystemError (errno));

            // Everything is checked through the opened descriptor, so what is checked is what
            // was opened; O_NOFOLLOW refuses a symlink planted at the last moment.
            const ScopedFd fd (::open (path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));

            if (fd.get() >= 0)
            {
                struct stat st {};
                if (::fstat (fd.get(), &st) != 0)
                    return failForFolder (folder, describeSystemError (errno));

                if (! S_ISDIR (st.st_mode))
                    return failForFolder (folder, "it is not a folder");

                if (st.st_uid != ::geteuid())
                    return failForFolder (folder, "it belongs to another user");

                if ((st.st_mode & 07777) != privateFolderMode && ::fchmod (fd.get(), privateFolderMode) != 0)
                    return failForFolder (folder, describeSystemError (errno));

                return juce::Result::ok();
            }

            const int openError = errno;
            struct stat lst {};

            if (::lstat (path, &lst) != 0)
            {
                if (errno == ENOENT)
                    continue;   // removed in between: make it again

                return failForFolder (folder, describeSystemError (errno));
            }

            if (S_ISLNK (lst.st_mode))
            {
                // Removing the link touches only the link, never what it points to.
                if (::unlink (path) != 0 && errno != ENOENT)
                    return failForFolder (folder, describeSystemError (errno));
                continue;
            }

            if (! S_ISDIR (lst.st_mode))
                return failForFolder (folder, "a file stands in its place");

            return failForFolder (folder, describeSystemError (openError));
        }

        return failForFolder (folder, "something keeps replacing it");
    }

    //==============================================================================
    juce::File PrivateFolder::createTempFile (const juce::String& prefix, const juce::String& suffix)
    {
        const auto folder = getTempFolder();
        return folder == juce::File() ? juce::File() : createTempFileIn (folder, prefix, suffix);
    }

    juce::File PrivateFolder::createTempFileIn (const juce::File& folder, const juce::String& prefix,
                                                const juce::String& suffix)
    {
        if (folder == juce::File())
            return {};

        for (int attempt = 0; attempt < maxCreationAttempts; ++attempt)
        {
            const juce::File file (folder.getFullPathName() + "/" + makeSafeNamePart (prefix)
                                   + makeRandomName (randomNameLength) + makeSafeNamePart (suffix));

            const int fd = ::open (file.getFullPathName().toRawUTF8(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateFileMode);
            if (fd >= 0)
            {
                ::close (fd);
                return file;
            }

            if (errno != EEXIST)
                return {};
        }

        return {};
    }

    juce::File PrivateFolder::createTempFolder (const juce::String& prefix)
    {
        const auto folder = getTempFolder();
        return folder == juce::File() ? juce::File() : createTempFolderIn (folder, prefix);
    }

    juce::File PrivateFolder::createTempFolderIn (const juce::File& folder, const juce::String& prefix)
    {
        if (folder == juce::File())
            return {};

        for (int attempt = 0; attempt < maxCreationAttempts; ++attempt)
        {
            const juce::File child (folder.getFullPathName() + "/" + makeSafeNamePart (prefix)
                                    + makeRandomName (randomNameLength));

            // mkdir never follows a symlink at its target and fails when anything is there.
            if (::mkdir (child.getFullPathName().toRawUTF8(), privateFolderMode) == 0)
                return child;

            if (errno != EEXIST)
                return {};
        }

        return {};
    }

    //==============================================================================
    juce::String PrivateFolder::makeRandomName (int numCharacters)
    {
        static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        constexpr unsigned alphabetSize = sizeof (alphabet) - 1;
        // Bytes at or above this are dropped, so that every character is equally likely.
        constexpr unsigned unbiasedLimit = 256 - (256 % alphabetSize);

        juce::String name;
        name.preallocateBytes ((size_t) juce::jmax (0, numCharacters) + 1);

        unsigned char bytes[64];

        while (name.length() < numCharacters)
        {
            if (::getrandom (bytes, sizeof (bytes), 0) != (ssize_t) sizeof (bytes))
            {
                std::random_device device;
                for (auto& b : bytes)
                    b = (unsigned char) device();
            }

            for (auto b : bytes)
                if (b < unbiasedLimit && name.length() < numCharacters)
                    name += alphabet[b % alphabetSize];
        }

        return name;
    }
}
