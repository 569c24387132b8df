#include "app/FileURL.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cmn
{
    namespace
    {
        constexpr int maxRedirects = 5;
        constexpr int writeBufferSize = 16384;

        juce::URL::InputStreamOptions getReadOptions()
        {
            return juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                       .withConnectionTimeoutMs (0)
                       .withNumRedirectsToFollow (maxRedirects);
        }

        // A scheme is a run of letters, digits, "+", "-" or "." at the start, followed by "://".
        bool hasScheme (const juce::String& text)
        {
            int i = 0;
            while (juce::CharacterFunctions::isLetterOrDigit (text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.')
                ++i;

            return i > 0 && text.substring (i).startsWith ("://");
        }

        juce::File fileFromPath (const juce::String& path)
        {
            if (path.isEmpty())
                return {};

            return juce::File::isAbsolutePath (path) ? juce::File (path)
                                                     : juce::File::getCurrentWorkingDirectory().getChildFile (path);
        }

        //==============================================================================
        /** Writes to a hidden sibling of the target and renames it over the target when deleted
            after every write succeeded; otherwise the partial copy is removed and the target
            stays as it was. */
        /** Makes a written file's content durable; false when the system could not. */
        bool syncToDisk (const juce::File& file)
        {
            const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

            if (fd < 0)
                return false;

            const bool synced = ::fsync (fd) == 0;
            ::close (fd);
            return synced;
        }

        class ReplacingFileOutputStream final : public juce::OutputStream
        {
        public:
            explicit ReplacingFileOutputStream (const juce::File& target)
                : temp (target, juce::TemporaryFile::useHiddenFile),
                  out (std::make_unique<juce::FileOutputStream> (temp.getFile(), writeBufferSize))
            {
                // The replacement keeps the access rights of the document it replaces.
                struct stat info {};
                if (out->openedOk() && ::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
                    ::chmod (temp.getFile().getFullPathName().toRawUTF8(), info.st_mode & 07777);
            }

            ~ReplacingFileOutputStream() override
            {
                if (! out->openedOk())
                    return;

                out->flush();
                const bool complete = ! writeFailed && out->getStatus().wasOk();
                out.reset();

                // The content reaches the disk before the new name does, so a crash leaves either
                // the old document or the new one whole.
                if (complete && syncToDisk (temp.getFile()))
                    temp.overwriteTargetFileWithTemporary();
            }

            juce::Result getStatus() const    { return out->getStatus(); }

            void flush() override                                 { out->flush(); }
            juce::int64 getPosition() override                    { return out->getPosition(); }
            bool setPosition (juce::int64 position) override      { return out->setPosition (position); }

            bool write (const void* data, size_t numBytes) override
            {
                return noteResult (out->write (data, numBytes));
            }

            bool writeRepeatedByte (juce::uint8 byte, size_t numTimesToRepeat) override
            {
                return noteResult (out->writeRepeatedByte (byte, numTimesToRepeat));
            }

        private:
            bool noteResult (bool ok)
            {
                writeFailed = writeFailed || ! ok;
                return ok;
            }

            juce::TemporaryFile temp;
            std::unique_ptr<juce::FileOutputStream> out;
            bool writeFailed = false;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReplacingFileOutputStream)
        };
    }

    //==============================================================================
    FileURL::FileURL (const juce::File& file)
        : url (file)
    {
    }

    FileURL::FileURL (const juce::String& text)
    {
        const auto unescaped = juce::URL::removeEscapeChars (text);

        if (hasScheme (unescaped))
            url = juce::URL (unescaped);
        else if (auto file = fileFromPath (text); file != juce::File())
            url = juce::URL (file);
    }

    bool FileURL::isLocalFile() const
    {
        return url.isLocalFile();
    }

    juce::File FileURL::getLocalFile() const
    {
        return isLocalFile() ? url.getLocalFile() : juce::File();
    }

    juce::String FileURL::toString() const
    {
        return juce::URL::removeEscapeChars (url.toString (true));
    }

    //==============================================================================
    juce::String FileURL::openForReading (std::unique_ptr<juce::InputStream>& stream) const
    {
        stream.reset();

        if (isLocalFile() && getLocalFile().isDirectory())
            return cannotReadMessage;

        auto in = url.createInputStream (getReadOptions());

        if (in == nullptr)
            return cannotReadMessage;

        if (auto* fileStream = dynamic_cast<juce::FileInputStream*> (in.get()))
        {
            if (fileStream->failedToOpen())
            {
                const auto message = fileStream->getStatus().getErrorMessage();
                return message.isNotEmpty() ? message : juce::String (cannotReadMessage);
            }
        }

        stream = std::move (in);
        return {};
    }

    juce::String FileURL::openForWriting (std::unique_ptr<juce::OutputStream>& stream) const
    {
        stream.reset();

        if (! isLocalFile())
            return cannotWriteMessage;

        auto target = getLocalFile();

        // Replacing a link would cut it: the document it points to is the one to replace.
        if (target.isSymbolicLink())
            target = target.getLinkedTarget();

        if (target.isDirectory())
            return cannotWriteMessage;

        auto out = std::make_unique<ReplacingFileOutputStream> (target);

        if (out->getStatus().failed())
        {
            const auto message = out->getStatus().getErrorMessage();
            return message.isNotEmpty() ? message : juce::String (cannotWriteMessage);
        }

        stream = std::move (out);
        return {};
    }

    bool FileURL::exists() const
    {
        if (isLocalFile())
            return getLocalFile().existsAsFile();

        if (url.toString (false).isEmpty())
            return false;

        return url.createInputStream (getReadOptions()) != nullptr;
    }

    bool FileURL::deleteFile() const
    {
        if (isLocalFile())
        {
            const auto file = getLocalFile();
            if (file.existsAsFile())
                return file.deleteFile();
        }

        return true;
    }

    //==============================================================================
    FileURL FileURL::withFileExtension (const juce::String& extension) const
    {
        auto text = url.toString (false);

        if (text.isEmpty())
            return {};

        const int lastDot = text.lastIndexOfChar ('.');
        if (lastDot > text.lastIndexOfChar ('/'))
            text = text.substring (0, lastDot);

        if (extension.isNotEmpty() && ! extension.startsWithChar ('.'))
            text << '.';

        return FileURL (text + extension);
    }

    juce::String FileURL::getLastSegment() const
    {
        return url.toString (false).fromLastOccurrenceOf ("/", false, false);
    }

    juce::String FileURL::getPathAfterDomain() const
    {
        return url.getSubPath (false);
    }

    juce::String FileURL::getFileExtension() const
    {
        if (isLocalFile())
            return getLocalFile().getFileExtension();

        const auto segment = getLastSegment();
        const int lastDot = segment.lastIndexOfChar ('.');

        return lastDot > segment.lastIndexOfChar ('\\') ? segment.substring (lastDot) : juce::String();
    }

    juce::String FileURL::getFileNameWithoutExtension() const
    {
        if (isLocalFile())
            return getLocalFile().getFileNameWithoutExtension();

        const auto segment = getLastSegment();
        const int start = segment.lastIndexOfChar ('\\') + 1;
        const int lastDot = segment.lastIndexOfChar ('.');

        return lastDot > start ? segment.substring (start, lastDot) : segment.substring (start);
    }

    juce::String FileURL::getFullPathName() const
    {
        if (isLocalFile())
            return getLocalFile().getFullPathName();

        const auto separator = juce::File::getSeparatorString();
        return url.getDomain() + separator + getPathAfterDomain() + separator + getLastSegment();
    }

    juce::File FileURL::getParentDirectory() const
    {
        if (isLocalFile())
            return getLocalFile().getParentDirectory();

        return juce::File (juce::File::getSeparatorString() + url.getDomain()).getChildFile (getPathAfterDomain());
    }
}
