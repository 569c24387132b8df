#include "score/doc/TabsOutputStream.h"

#include "score/doc/FileFormatException.h"
#include "score/model/Song.h"

namespace pvl
{
    namespace
    {
        /** A memory stream over the bytes of a text plus its terminating zero byte. */
        juce::MemoryInputStream* createZeroTerminatedEntry (const juce::String& text)
        {
            const auto* utf8 = text.toRawUTF8();
            return new juce::MemoryInputStream (juce::MemoryBlock (utf8, text.getNumBytesAsUTF8() + 1), true);
        }
    }

    TabsOutputStream::TabsOutputStream() = default;
    TabsOutputStream::~TabsOutputStream() = default;

    void TabsOutputStream::attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream)
    {
        OutputStreamBase::attach (handle, stream);
        output = std::move (stream);
    }

    void TabsOutputStream::write (const std::shared_ptr<Song>& song)
    {
        try
        {
            if (song == nullptr || output == nullptr)
                throw FileFormatException ("Unable to write document");

            juce::ZipFile::Builder builder;
            builder.addEntry (createZeroTerminatedEntry (versionText), compressionLevel,
                              versionEntryName, juce::Time::getCurrentTime());

            juce::XmlElement root ("Score");
            song->writeXml (&builder, root);

            // JUCE's default text form: UTF-8 declaration, CR LF line ends, wrapped at 60 columns.
            builder.addEntry (createZeroTerminatedEntry (root.toString()), compressionLevel,
                              songEntryName, juce::Time::getCurrentTime());

            if (! builder.writeToStream (*output, nullptr))
                throw FileFormatException ("Unable to write document");

            output->flush();
        }
        catch (...)
        {
            throw FileFormatException ("Unable to write document");
        }
    }

    void TabsOutputStream::finish()
    {
        output.reset();
    }

    FileFormat TabsOutputStream::getFileFormat() const
    {
        return getNativeFormat();
    }
}
