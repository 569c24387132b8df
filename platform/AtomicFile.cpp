#include "platform/AtomicFile.h"
#include "platform/SystemError.h"

#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{
    namespace
    {
        constexpr size_t writeBufferSize = 64 * 1024;
        constexpr int maxTempNameAttempts = 100;
        constexpr int tempRandomLength = 10;
        // Keeps the temporary name within the file system's limit for long target names.
        constexpr int maxTargetNameCharsInTempName = 40;


        juce::Result failFor (const juce::File& target, const juce::String& reason)
        {
            return juce::Result::fail ("Cannot write \"" + target.getFullPathName() + "\": " + reason);
        }

        //==============================================================================
        /** A buffered stream over a file descriptor that remembers the first error, so that a
            writer which ignores the answers of write() still cannot make a short file pass. */
        class DescriptorOutputStream final : public juce::OutputStream
        {
        public:
            explicit DescriptorOutputStream (int fileDescriptor)
                : fd (fileDescriptor), buffer (writeBufferSize) {}

            bool write (const void* data, size_t numBytes) override
            {
                if (error != 0)
                    return false;

                if (numBytes > writeBufferSize - used && ! flushBuffer())
                    return false;

                if (numBytes >= writeBufferSize)
                {
                    if (! writeAll (data, numBytes))
                        return false;
                }
                else
                {
                    std::memcpy (buffer.get() + used, data, numBytes);
                    used += numBytes;
                }

                position += (juce::int64) numBytes;
                return true;
            }

            void flush() override                { flushBuffer(); }
            juce::int64 getPosition() override   { return position; }

            bool setPosition (juce::int64 newPosition) override
            {
                if (! flushBuffer())
                    return false;

                if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
                {
                    error = errno;
                    return false;
                }

                position = newPosition;
                return true;
            }

            /** The errno of the first failed write, or 0. */
            int getError() const noexcept   { return error; }

        private:
            bool flushBuffer()
            {
                if (error != 0)
                    return false;

                const bool ok = writeAll (buffer.get(), used);
                used = 0;
                return ok;
            }

            bool writeAll (const void* data, size_t numBytes)
            {
                auto* bytes = static_cast<const char*> (data);

                while (numBytes > 0)
                {
                    const auto written = ::write (fd, bytes, numBytes);

                    if (written < 0)
                    {
                        if (errno == EINTR)
                            continue;

                        error = errno;
                        return false;
                    }

                    bytes += written;
                    numBytes -= (size_t) written;
                }

                return true;
            }

            int fd;
            juce::HeapBlock<char> buffer;
            size_t used = 0;
            juce::int64 position = 0;
            int error = 0;
        };

        //==============================================================================
        /** The sibling temporary file; removed on destruction unless it was renamed into place. */
        class SiblingTempFile
        {
        public:
            SiblingTempFile (const juce::File& folder, const juce::String& targetName)
            {
                const auto stem = "." + targetName.substring (0, maxTargetNameCharsInTempName) + ".";

                for (int attempt = 0; attempt < maxTempNameAttempts; ++attempt)
                {
                    path = (folder.getFullPathName() + "/" + stem
                            + PrivateFolder::makeRandomName (tempRandomLength) + ".tmp").toStdString();

                    // 0666 lets the umask decide, as for any newly made file.
                    fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

                    if (fd >= 0 || errno != EEXIST)
                        break;
                }

                if (fd < 0)
                    openError = errno;
            }

            ~SiblingTempFile()
            {
                closeFile();

                if (! committed && ! path.empty() && openError == 0)
                    ::unlink (path.c_str());
            }

            bool isOpen() const noexcept             { return fd >= 0; }
            int getDescriptor() const noexcept       { return fd; }
            int getOpenError() const noexcept        { return openError; }
            const std::string& getPath() const       { return path; }
            void markCommitted() noexcept            { committed = true; }

            /** Closes the descriptor; answers 0 or the errno of a failed close. */
            int closeFile() noexcept
            {
                if (fd < 0)
                    return 0;

                const int result = ::close (fd);
                fd = -1;
                return result == 0 ? 0 : errno;
            }

            SiblingTempFile (const SiblingTempFile&) = delete;
            SiblingTempFile& operator= (const SiblingTempFile&) = delete;

        private:
            std::string path;
            int fd = -1;
            int openError = 0;
            bool committed = false;
        };

        /** The file whose content is replaced: the target, or the file a symlink target points to. */
        juce::File resolveTarget (const juce::File& target, juce::String& problem)
        {
            struct stat lst {};

            if (::lstat (target.getFullPathName().toRawUTF8(), &lst) != 0 || ! S_ISLNK (lst.st_mode))
                return target;

            if (char* real = ::realpath (target.getFullPathName().toRawUTF8(), nullptr))
            {
                const juce::File resolved { juce::String (juce::CharPointer_UTF8 (real)) };
                std::free (real);
                return resolved;
            }

            problem = "it is a link that points nowhere";
            return {};
        }

        void keepOwnerAndMode (int fd, const struct stat& previous)
        {
            // Ownership first: a change of owner clears the set-id bits that fchmod then restores.
            // Both are kept where the system lets us; a file system without them (or a group we
            // are not in) still gets the content, which matters more than the bits.
            bool ownerKept = true;
            if (previous.st_uid != ::geteuid() || previous.st_gid != ::getegid())
                ownerKept = ::fchown (fd, previous.st_uid, previous.st_gid) == 0
                             || ::fchown (fd, (uid_t) -1, previous.st_gid) == 0;

            const bool modeKept = ::fchmod (fd, previous.st_mode & 07777) == 0;
            juce::ignoreUnused (ownerKept, modeKept);
        }

        void syncFolder (const juce::File& folder)
        {
            // Makes the rename itself durable; a failure here does not undo the new content.
            const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0)
            {
                ::fsync (fd);
                ::close (fd);
            }
        }
    }

    //==============================================================================
    juce::Result AtomicFile::replace (const juce::File& target, const void* data, size_t numBytes)
    {
        if (data == nullptr && numBytes > 0)
            return failFor (target, "no data");

        return replaceWith (target, [data, numBytes] (juce::OutputStream& out)
        {
            return numBytes == 0 || out.write (data, numBytes);
        });
    }

    juce::Result AtomicFile::replace (const juce::File& target, const juce::MemoryBlock& data)
    {
        return replace (target, data.getData(), data.getSize());
    }

    juce::Result AtomicFile::replaceWithText (const juce::File& target, const juce::String& text)
    {
        return replace (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::Result AtomicFile::replaceWith (const juce::File& target, const Writer& writer)
    {
        if (target == juce::File())
            return juce::Result::fail ("Cannot write a file without a name");

        if (! writer)
            return failFor (target, "nothing to write");

        juce::String problem;
        const auto destination = resolveTarget (target, problem);
        if (destination == juce::File())
            return failFor (target, problem);

        const auto folder = destination.getParentDirectory();
        if (! folder.isDirectory())
            if (auto r = folder.createDirectory(); r.failed())
                return failFor (target, r.getErrorMessage());

        struct stat existing {};
        const bool hasExisting = ::stat (destination.getFullPathName().toRawUTF8(), &existing) == 0;

        if (hasExisting && ! S_ISREG (existing.st_mode))
            return failFor (target, "it is not a regular file");

        SiblingTempFile temp (folder, destination.getFileName());
        if (! temp.isOpen())
            return failFor (target, describeSystemError (temp.getOpenError()));

        if (hasExisting)
            keepOwnerAndMode (temp.getDescriptor(), existing);

        DescriptorOutputStream stream (temp.getDescriptor());
        const bool writerSucceeded = writer (stream);   // an exception leaves through temp's destructor
        stream.flush();

        if (! writerSucceeded)
            return failFor (target, "the content could not be produced");

        if (stream.getError() != 0)
            return failFor (target, describeSystemError (stream.getError()));

        if (::fsync (temp.getDescriptor()) != 0)
            return failFor (target, describeSystemError (errno));

        if (const int closeError = temp.closeFile(); closeError != 0)
            return failFor (target, describeSystemError (closeError));

        if (::rename (temp.getPath().c_str(), destination.getFullPathName().toRawUTF8()) != 0)
            return failFor (target, describeSystemError (errno));

        temp.markCommitted();
        syncFolder (folder);
        return juce::Result::ok();
    }
}
