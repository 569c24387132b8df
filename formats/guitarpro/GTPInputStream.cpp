#include "formats/guitarpro/GTPInputStream.h"

#include "app/ExceptionBase.h"
#include "score/doc/GTPFormatException.h"
#include "score/doc/LoadingCanceledByUserException.h"
#include "score/layout/SongManager.h"

namespace pvl
{
    GTPInputStream::GTPInputStream()
        : GTPFileFormat (GTPSettings (GTPSettings::utf8Charset))
    {
    }

    GTPInputStream::~GTPInputStream() = default;

    //==============================================================================
    void GTPInputStream::attach (SongReadHandle& handle, const juce::String& path, std::shared_ptr<juce::InputStream> stream)
    {
        InputStreamBase::attach (handle, path, stream);
        filePath = path;
        input = std::move (stream);
        fileVersion = {};
        releaseData();
    }

    void GTPInputStream::finish()
    {
        filePath = {};
        input.reset();
        releaseData();
    }

    bool GTPInputStream::canRead()
    {
        if (input == nullptr)
            return false;

        if (fileVersion.isEmpty())
        {
            const auto start = input->getPosition();
            juce::uint8 header[versionHeaderBytes] = {};
            const auto got = input->read (header, versionHeaderBytes);
            input->setPosition (start);

            if (got != versionHeaderBytes)
                return false;

            const int length = juce::jmin ((int) header[0], versionHeaderBytes - 1);
            fileVersion = decodeText (header + 1, length, GTPSettings::utf8Charset);
        }

        if (fileVersion.isEmpty())
            return false;

        bool accepted = false;
        versionIndex = 0;

        for (int i = 0; i < numVersionStrings; ++i)
        {
            const auto version = getVersionString (i);

            if (version.isNotEmpty() && version == fileVersion)
            {
                accepted = true;
                versionIndex = i;
                break;
            }
        }

        return accepted;
    }

    std::shared_ptr<Song> GTPInputStream::read()
    {
        return {};
    }

    FileFormat GTPInputStream::getFileFormat() const
    {
        return getFormat();
    }

    bool GTPInputStream::isEnabled() const
    {
        return true;
    }

    //==============================================================================
    void GTPInputStream::beginRead()
    {
        if (! canRead())
            throw GTPFormatException (unsupportedVersionText);

        releaseData();

        const auto remaining = input->getNumBytesRemaining();

        if (remaining > maxFileBytes)
            fail();

        input->readIntoMemoryBlock (data, (ssize_t) (maxFileBytes + 1));

        if ((juce::int64) data.getSize() > maxFileBytes)
            fail();

        position = 0;
        skip (versionHeaderBytes);
    }

    std::shared_ptr<Song> GTPInputStream::readGuarded (const std::function<std::shared_ptr<Song>()>& body)
    {
        try
        {
            auto song = body();
            releaseData();
            return song;
        }
        catch (const LoadingCanceledByUserException&)
        {
            releaseData();
            throw;
        }
        catch (...)
        {
            // Whatever went wrong, the partly built song is dropped and the failure reads the same.
            releaseData();
            throw GTPFormatException (readFailedText);
        }
    }

    SongManager& GTPInputStream::getSongManagerRef() const
    {
        if (songManager == nullptr)
            fail();

        return *songManager;
    }

    juce::String GTPInputStream::readVersion()
    {
        return readPaddedString (versionHeaderBytes - 1, GTPSettings::utf8Charset);
    }

    void GTPInputStream::releaseData()
    {
        data.reset();
        position = 0;
    }

    //==============================================================================
    void GTPInputStream::fail()
    {
        throw GTPFormatException (readFailedText);
    }

    void GTPInputStream::requireBytes (juce::int64 numBytes) const
    {
        if (numBytes < 0 || numBytes > getBytesLeft())
            fail();
    }

    int GTPInputStream::readByte()
    {
        return (int) (juce::int8) readUnsignedByte();
    }

    int GTPInputStream::readUnsignedByte()
    {
        if (position >= data.getSize())
            fail();

        return (int) static_cast<const juce::uint8*> (data.getData())[position++];
    }

    int GTPInputStream::readInt()
    {
        requireBytes (4);
        const auto* p = static_cast<const juce::uint8*> (data.getData()) + position;
        position += 4;
        return (int) ((juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24));
    }

    void GTPInputStream::skip (juce::int64 numBytes)
    {
        requireBytes (numBytes);
        position += (size_t) numBytes;
    }

    juce::uint32 GTPInputStream::readColour()
    {
        const auto red = (juce::uint32) readUnsignedByte();
        const auto green = (juce::uint32) readUnsignedByte();
        const auto blue = (juce::uint32) readUnsignedByte();
        skip (1);
        return 0xff000000u | (red << 16) | (green << 8) | blue;
    }

    //==============================================================================
    juce::String GTPInputStream::readTextField (juce::int64 bytesToConsume, juce::int64 textLength, const juce::String& charset)
    {
        if (bytesToConsume < 1)
            return {};

        requireBytes (bytesToConsume);

        const auto kept = (int) juce::jmin<juce::int64> (bytesToConsume, maxTextBytes);
        const auto length = (int) juce::jlimit<juce::int64> (0, kept, textLength);
        const auto* bytes = static_cast<const juce::uint8*> (data.getData()) + position;
        position += (size_t) bytesToConsume;

        return decodeText (bytes, length, charset.isEmpty() ? getCharset() : charset);
    }

    juce::String GTPInputStream::readByteString (const juce::String& charset)
    {
        const auto length = readUnsignedByte();
        return readTextField (length, length, charset);
    }

    juce::String GTPInputStream::readPaddedString (int fieldSize, const juce::String& charset)
    {
        const auto length = readUnsignedByte();
        return readTextField (fieldSize, length, charset);
    }

    juce::String GTPInputStream::readSizedString (const juce::String& charset)
    {
        const auto size = (juce::int64) readInt();
        const auto length = readUnsignedByte();
        return readTextField (size - 1 >= 1 ? size - 1 : length, length, charset);
    }

    juce::String GTPInputStream::readLongString (const juce::String& charset)
    {
        const auto length = (juce::int64) readInt();
        return readTextField (length, length, charset);
    }

    //==============================================================================
    juce::String GTPInputStream::decodeText (const juce::uint8* bytes, int numBytes, const juce::String& charset)
    {
        if (bytes == nullptr || numBytes <= 0)
            return {};

        const auto name = charset.toLowerCase();
        juce::Array<juce::juce_wchar> chars;

        if (name.contains ("utf-16"))
        {
            for (int i = 0; i + 1 < numBytes; i += 2)
            {
                auto unit = (juce::juce_wchar) (bytes[i] | (bytes[i + 1] << 8));

                if (unit == 0)
                    break;

                if (unit >= 0xd800 && unit < 0xdc00 && i + 3 < numBytes)
                {
                    const auto low = (juce::juce_wchar) (bytes[i + 2] | (bytes[i + 3] << 8));

                    if (low >= 0xdc00 && low < 0xe000)
                    {
                        unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                        i += 2;
                    }
                }

                chars.add (unit);
            }
        }
        else if (name.contains ("utf-8"))
        {
            int units = 0;

            for (int i = 0; i < numBytes && units < maxUtf8CodeUnits;)
            {
                const auto lead = bytes[i];

                if (lead == 0)
                    break;

                int extra = 0;
                juce::juce_wchar c = lead;

                if (lead >= 0xf0 && lead < 0xf8)      { extra = 3; c = lead & 0x07; }
                else if (lead >= 0xe0 && lead < 0xf0) { extra = 2; c = lead & 0x0f; }
                else if (lead >= 0xc2 && lead < 0xe0) { extra = 1; c = lead & 0x1f; }
                else if (lead >= 0x80)                { extra = -1; }

                bool valid = extra >= 0 && i + extra < numBytes;

                for (int k = 1; valid && k <= extra; ++k)
                {
                    if ((bytes[i + k] & 0xc0) != 0x80)
                        valid = false;
                    else
                        c = (c << 6) | (bytes[i + k] & 0x3f);
                }

                // Overlong forms, surrogates and values beyond Unicode are not characters.
                if (valid && ((extra == 2 && (c < 0x800 || (c >= 0xd800 && c < 0xe000)))
                              || (extra == 3 && (c < 0x10000 || c > 0x10ffff))))
                    valid = false;

                if (! valid)
                {
                    chars.add (0xfffd);
                    ++i;
                    ++units;
                    continue;
                }

                if (c == 0)
                    break;

                units += c >= 0x10000 ? 2 : 1;

                if (units > maxUtf8CodeUnits)
                    break;

                chars.add (c);
                i += extra + 1;
            }
        }
        else
        {
            for (int i = 0; i < numBytes && bytes[i] != 0; ++i)
                chars.add ((juce::juce_wchar) bytes[i]);
        }

        // Code points that cannot be characters end up as the replacement character.
        for (auto& c : chars)
            if (c > 0x10ffff || (c >= 0xd800 && c < 0xe000))
                c = 0xfffd;

        chars.add (0);
        return juce::String (juce::CharPointer_UTF32 (chars.getRawDataPointer()));
    }

    int GTPInputStream::toKeySignature (int storedKey) noexcept
    {
        // A byte beyond seven accidentals names no key.
        if (storedKey < -7 || storedKey > 7)
            return 0;

        return storedKey >= 0 ? storedKey : 7 - storedKey;
    }

    int GTPInputStream::toStrokeValue (int speed) noexcept
    {
        switch (speed)
        {
            case 3:  return 32;
            case 4:  return 16;
            case 5:  return 8;
            case 6:  return 4;
            default: return 64;
        }
    }

    int GTPInputStream::toChannelLevel (int level) noexcept
    {
        return level >= 1 ? level * 8 - 1 : 0;
    }
}
