#include "score/doc/FileFormatManager.h"

#include "app/AppSettings.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/FileFormatException.h"
#include "score/doc/InputStreamBase.h"
#include "score/doc/LoadingCanceledByUserException.h"
#include "score/doc/OutputStreamBase.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsInputStream.h"
#include "score/doc/TabsOutputStream.h"
#include "score/doc/TabsTemplateStream.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        const char* const unsupportedFormatText = "Unsupported file format";
        const char* const readFailedText = "Failed to read document";
        const char* const writeFailedText = "Failed to write document";

        /** The formats of the enabled objects that have a name and an extension, one per
            extension (compared ignoring case), in order. */
        template <typename Object>
        juce::Array<FileFormat> collectOfferedFormats (const std::vector<std::shared_ptr<Object>>& objects)
        {
            juce::Array<FileFormat> formats;

            for (const auto& object : objects)
            {
                if (! object->isEnabled())
                    continue;

                const auto format = object->getFileFormat();

                if (format.getName().isEmpty() || format.getExtension().isEmpty())
                    continue;

                const bool taken = std::any_of (formats.begin(), formats.end(), [&] (const FileFormat& f)
                                                { return f.getExtension().equalsIgnoreCase (format.getExtension()); });
                if (! taken)
                    formats.add (format);
            }

            return formats;
        }

        juce::String joinPatterns (const juce::Array<FileFormat>& formats, int first)
        {
            juce::StringArray patterns;

            for (int i = first; i < formats.size(); ++i)
                patterns.add ("*." + formats.getReference (i).getExtension());

            return patterns.isEmpty() ? juce::String ("*") : patterns.joinIntoString (";");
        }
    }

    FileFormatManager::FileFormatManager()
    {
        registerFormats();
        buildChooserTexts();
    }

    FileFormatManager::~FileFormatManager() = default;

    void FileFormatManager::registerFormats()
    {
        // The order of the readers is part of the behaviour: a template must be claimed by the
        // template reader before the native reader sees the same archive.
        readers.push_back (std::make_shared<TabsTemplateStream>());
        readers.push_back (std::make_shared<TabsInputStream>());

        writers.push_back (std::make_shared<TabsOutputStream>());
    }

    void FileFormatManager::addReader (std::shared_ptr<InputStreamBase> reader)
    {
        if (reader != nullptr && std::find (readers.begin(), readers.end(), reader) == readers.end())
        {
            readers.push_back (std::move (reader));
            buildChooserTexts();
        }
    }

    void FileFormatManager::addWriter (std::shared_ptr<OutputStreamBase> writer)
    {
        if (writer != nullptr && std::find (writers.begin(), writers.end(), writer) == writers.end())
        {
            writers.push_back (std::move (writer));
            buildChooserTexts();
        }
    }

    void FileFormatManager::buildChooserTexts()
    {
        const auto readerFormats = collectOfferedFormats (readers);
        const auto writerFormats = collectOfferedFormats (writers);

        loadWildcard = joinPatterns (readerFormats, 0);
        loadDescriptions.clear();

        for (const auto& format : readerFormats)
            loadDescriptions.add (format.getName() + " Files");

        defaultSaveExtension = writerFormats.isEmpty() ? juce::String()
                                                       : "." + writerFormats.getReference (0).getExtension();
        nativeSaveWildcard = writerFormats.isEmpty() ? juce::String ("*")
                                                     : "*." + writerFormats.getReference (0).getExtension();
        exportWildcard = joinPatterns (writerFormats, 1);
    }

    //==============================================================================
    void FileFormatManager::read (SongReadHandle& handle)
    {
        if (handle.stream == nullptr)
            throw FileFormatException (unsupportedFormatText);

        auto& stream = *handle.stream;
        const auto start = stream.getPosition();

        for (const auto& reader : readers)
        {
            reader->attach (handle, handle.filePath, handle.stream);

            if (reader->canRead())
            {
                try
                {
                    if (auto song = reader->read())
                    {
                        handle.song = std::move (song);
                        handle.format = reader->getFileFormat();
                        reader->finish();
                        return;
                    }
                }
                catch (const LoadingCanceledByUserException&)
                {
                    reader->finish();
                    throw LoadingCanceledByUserException();
                }
                catch (...)
                {
                    // The reader's own words are not passed on: the user learns that the file
                    // could not be read, and the details stay with the reader.
                    reader->finish();
                    throw FileFormatException (readFailedText);
                }
            }

            reader->finish();

            if (handle.song != nullptr)
                throw FileFormatException (unsupportedFormatText);

            stream.setPosition (start);
        }

        throw FileFormatException (unsupportedFormatText);
    }

    void FileFormatManager::write (SongWriterHandle& handle)
    {
        for (const auto& writer : writers)
        {
            if (! writer->getFileFormat().getName().equalsIgnoreCase (handle.format.getName()))
                continue;

            try
            {
                writer->attach (handle, handle.stream);
                writer->write (handle.song);
                writer->finish();
                return;
            }
            catch (...)
            {
                writer->finish();
                throw FileFormatException (writeFailedText);
            }
        }

        throw FileFormatException (unsupportedFormatText);
    }

    void FileFormatManager::getWriteFormats (juce::Array<FileFormat>& formats) const
    {
        for (const auto& writer : writers)
        {
            const auto format = writer->getFileFormat();
            const bool known = std::any_of (formats.begin(), formats.end(), [&] (const FileFormat& f)
                                            { return f.getName() == format.getName()
                                                  || f.getExtension() == format.getExtension(); });
            if (! known)
                formats.add (format);
        }
    }

    //==============================================================================
    juce::String FileFormatManager::browseForFile (bool forLoading, const juce::String& initialPath, int filterIndex)
    {
        DocumentHost::FileRequest request;
        request.title = forLoading ? loadTitle : saveTitle;
        request.initialFile = initialPath.isNotEmpty() ? juce::File (initialPath) : getDefaultSongFolder();
        request.wildcard = forLoading ? loadWildcard : (filterIndex == 0 ? nativeSaveWildcard : exportWildcard);
        request.saving = ! forLoading;
        request.warnAboutOverwrite = ! forLoading;

        const auto chosen = DocumentHost::getInstance().chooseFile (request);

        if (chosen.isEmpty() || forLoading)
            return chosen;

        // A name typed without an extension is a song, whichever filter was showing.
        const juce::File file (chosen);
        return file.getFileExtension().isEmpty() ? chosen + defaultSaveExtension : chosen;
    }

    juce::String FileFormatManager::browseForAudioFile (bool forLoading, const juce::String& initialPath)
    {
        auto& host = DocumentHost::getInstance();
        auto* settings = host.getSettings();

        DocumentHost::FileRequest request;
        request.title = forLoading ? loadAudioTitle : saveAudioTitle;
        request.wildcard = host.getAudioFormatManager().getWildcardForAllFormats();
        request.saving = ! forLoading;
        request.warnAboutOverwrite = ! forLoading;

        if (initialPath.isNotEmpty())
            request.initialFile = juce::File (initialPath);
        else if (settings != nullptr && settings->getRecentAudioFolders().getNumFiles() > 0
                 && settings->getRecentAudioFolders().getFile (0) != juce::File())
            request.initialFile = settings->getRecentAudioFolders().getFile (0);
        else
            request.initialFile = juce::File::getSpecialLocation (juce::File::userMusicDirectory);

        auto chosen = host.chooseFile (request);

        if (chosen.isNotEmpty() && ! forLoading && juce::File (chosen).getFileExtension().isEmpty())
            chosen += defaultAudioSaveExtension;

        if (! isAudioFile (chosen))
            return {};

        if (settings != nullptr)
            settings->addRecentAudioFolder (juce::File (chosen));

        return chosen;
    }

    bool FileFormatManager::isAudioFile (const juce::String& path) const
    {
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return false;

        const juce::File file (path);

        if (! file.existsAsFile())
            return false;

        std::unique_ptr<juce::AudioFormatReader> reader (DocumentHost::getInstance().getAudioFormatManager()
                                                             .createReaderFor (file));
        return reader != nullptr;
    }

    juce::File FileFormatManager::getDefaultSongFolder() const
    {
        if (auto* settings = DocumentHost::getInstance().getSettings())
        {
            auto& recent = settings->getRecentDocuments();

            if (recent.getNumFiles() > 0 && recent.getFile (0) != juce::File())
                return recent.getFile (0).getParentDirectory();
        }

        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }
}
