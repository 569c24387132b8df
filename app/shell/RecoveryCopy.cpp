#include "app/shell/RecoveryCopy.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/PrivateFolder.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongWriterHandle.h"

namespace pvl
{
    RecoveryCopy::RecoveryCopy (const juce::File& copyFile, DocumentSource source)
        : file (copyFile), currentDocument (std::move (source))
    {
        startTimer (checkIntervalMs);
    }

    RecoveryCopy::~RecoveryCopy()
    {
        stopTimer();
        remove();
    }

    juce::File RecoveryCopy::makeFileIn (const juce::File& folder)
    {
        return folder.getChildFile ("temp_" + plat::PrivateFolder::makeRandomName (16).toLowerCase()
                                                   .retainCharacters ("0123456789abcdef")
                                    + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                    + ".crash_restore");
    }

    juce::String RecoveryCopy::write (SongDoc& document, const juce::File& target)
    {
        juce::Array<FileFormat> formats;
        document.getFormatRegistry().getWriteFormats (formats);

        const auto* native = std::find_if (formats.begin(), formats.end(), [] (const FileFormat& f) { return f.isNative(); });

        if (native == formats.end())
            return "No writer of the program's own format";

        SongWriterHandle handle;
        handle.songManager = document.getSongManager();
        handle.song = document.getSong();
        handle.format = *native;

        try
        {
            const juce::ScopedLock sl (document.getDocumentLock());

            const auto result = plat::AtomicFile::replaceWith (target, [&] (juce::OutputStream& out)
            {
                handle.stream = std::shared_ptr<juce::OutputStream> (&out, [] (juce::OutputStream*) {});
                document.getFormatRegistry().write (handle);
                handle.stream.reset();
                return true;
            });

            return result.failed() ? result.getErrorMessage() : juce::String();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        catch (...)
        {
            return "The song could not be written";
        }
    }

    void RecoveryCopy::update()
    {
        auto document = currentDocument ? currentDocument() : nullptr;

        if (document == nullptr || ! document->isModified())
        {
            remove();
            return;
        }

        const auto now = plat::Clock::get().getMilliseconds();
        const auto sameDocument = written && copiedDocument.lock() == document;

        if (sameDocument && now - lastWriteMs < minimumIntervalMs)
            return;

        // A failed copy is tried again at the next look; the last good one stays meanwhile.
        if (write (*document, file).isEmpty())
        {
            written = true;
            copiedDocument = document;
            lastWriteMs = now;
        }
    }

    void RecoveryCopy::remove()
    {
        if (written || file.existsAsFile())
            file.deleteFile();

        written = false;
        copiedDocument.reset();
    }
}
