#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace cmn
{
    /** A document named either by a local file or by a web address, so that the same code can
        load from disk or from the network and save to disk. A local file is held as a "file" URL.
    */
    class FileURL
    {
    public:
        /** An empty address. */
        FileURL() = default;

        /** The "file" URL of a local file. */
        explicit FileURL (const juce::File& file);

        /** An address given as text: URL escapes are decoded first ("+" and "%20" become blanks);
            text without a scheme ("name://") is taken as a local path. */
        explicit FileURL (const juce::String& text);

        virtual ~FileURL() = default;

        FileURL (const FileURL&) = default;
        FileURL& operator= (const FileURL&) = default;

        //==============================================================================
        /** The address. */
        const juce::URL& getURL() const noexcept    { return url; }

        /** True for a "file" URL. */
        bool isLocalFile() const;

        /** The local file of a "file" URL. */
        juce::File getLocalFile() const;

        /** Opens the document for reading; answers an error text, empty exactly when the stream is open. */
        juce::String openForReading (std::unique_ptr<juce::InputStream>& stream) const;

        /** Opens a local file for writing. What is written goes to a sibling temporary file that
            replaces the document when the stream is deleted after every write succeeded, so a
            failed save never damages the previous document. Answers an error text, empty exactly
            when the stream is open. */
        juce::String openForWriting (std::unique_ptr<juce::OutputStream>& stream) const;

        /** True for an existing local file (not a folder), or a web address that answers. */
        bool exists() const;

        /** Deletes an existing local file; true when there was nothing to delete. */
        bool deleteFile() const;

        //==============================================================================
        /** The same address with another extension (with or without its dot; empty removes it). */
        FileURL withFileExtension (const juce::String& extension) const;

        /** The extension with its dot, or empty. */
        juce::String getFileExtension() const;

        /** The file name without its extension. */
        juce::String getFileNameWithoutExtension() const;

        /** The full path of a local file; for a web address its host, path and name. */
        juce::String getFullPathName() const;

        /** The folder of a local file; for a web address a path built from its host and path. */
        juce::File getParentDirectory() const;

        /** Text that names the same address and can be given to the text constructor. */
        juce::String toString() const;

        //==============================================================================
        /** The error texts of the open functions. */
        static constexpr const char* cannotReadMessage = "Unable to open file for reading";
        static constexpr const char* cannotWriteMessage = "Unable to open file for writing";

    private:
        juce::String getLastSegment() const;
        juce::String getPathAfterDomain() const;

        juce::URL url;

        JUCE_LEAK_DETECTOR (FileURL)
    };
}
