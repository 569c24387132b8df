#pragma once

#include "formats/guitarpro/GTPFileFormat.h"
#include "score/doc/InputStreamBase.h"

#include <functional>

namespace pvl
{
    class SongManager;

    /** The base of every Guitar Pro reader: the format descriptor, the probe of the version
        header, and the field readers that the format readers build on.

        canRead reads the version header and puts the stream back where it found it; read
        probes again (reusing the version already read), takes the whole file into memory and
        hands it to the field readers, which consume it front to back. Every field reader checks
        its length against the bytes left and fails with "Unable to read document" instead of
        reading past the end; a concrete reader turns every failure of its read into that
        message. One reader serves one load at a time and takes no lock.
    */
    class GTPInputStream : public GTPFileFormat,
                           public InputStreamBase
    {
    public:
        GTPInputStream();
        ~GTPInputStream() override;

        //==============================================================================
        void attach (SongReadHandle& handle, const juce::String& path, std::shared_ptr<juce::InputStream> stream) override;
        void finish() override;
        bool canRead() override;
        std::shared_ptr<Song> read() override;
        FileFormat getFileFormat() const override;
        bool isEnabled() const override;

        /** The version header read by the last probe (empty before it). */
        const juce::String& getFileVersion() const noexcept     { return fileVersion; }

        /** The position of the accepted version that matched: 0, 1 or 2. */
        int getVersionIndex() const noexcept                    { return versionIndex; }

        //==============================================================================
        /** The messages of the failures of a read. */
        static constexpr const char* readFailedText = "Unable to read document";
        static constexpr const char* unsupportedVersionText = "Unsupported Version";

        /** A text field keeps at most this many bytes; the rest of a longer field is skipped. */
        static constexpr int maxTextBytes = 8191;

        /** A text decoded from UTF-8 keeps at most this many UTF-16 code units. */
        static constexpr int maxUtf8CodeUnits = 4095;

        /** Files larger than this are refused before they are read. */
        static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

        /** The size of the version header: a length byte and 30 bytes. */
        static constexpr int versionHeaderBytes = 31;

        //==============================================================================
        // Field readers over the loaded file. Each consumes exactly its field or throws
        // GTPFormatException (readFailedText) when the file ends inside it.

        int readByte();
        int readUnsignedByte();
        bool readBoolean()                                      { return readByte() != 0; }
        int readInt();
        void skip (juce::int64 numBytes);

        /** Red, green, blue and an unused byte, as an opaque ARGB colour. */
        juce::uint32 readColour();

        /** A length byte and that many bytes. */
        juce::String readByteString (const juce::String& charset = {});

        /** A length byte and exactly fieldSize bytes, of which the first length count. */
        juce::String readPaddedString (int fieldSize, const juce::String& charset = {});

        /** An int size S, a length byte, then S - 1 bytes (the length when S - 1 is below 1). */
        juce::String readSizedString (const juce::String& charset = {});

        /** An int length and that many bytes. */
        juce::String readLongString (const juce::String& charset = {});

        /** The number of bytes left in the loaded file. */
        juce::int64 getBytesLeft() const noexcept               { return (juce::int64) data.getSize() - (juce::int64) position; }

        /** Throws the read failure when fewer than the given bytes are left. */
        void requireBytes (juce::int64 numBytes) const;

        /** Throws the read failure. */
        [[noreturn]] static void fail();

        //==============================================================================
        /** Decodes text bytes by the encoding name: "utf-16" little-endian units, "utf-8", or
            one character per byte for any other name; the text ends at the first zero. */
        static juce::String decodeText (const juce::uint8* bytes, int numBytes, const juce::String& charset);

        /** The divisors that turn stored curve points into the model's: value / 25, position * 12 / 60. */
        float getBendValueDivisor() const noexcept              { return bendValueDivisor; }
        float getBendPositionDivisor() const noexcept           { return bendPositionDivisor; }

        /** The model's key code of a stored key byte: 1..7 sharps as they are, -1..-7 flats as 8..14. */
        static int toKeySignature (int storedKey) noexcept;

        /** The note value of a stroke speed byte (64 for 1, 2 and unknown values; 32, 16, 8, 4 for 3..6). */
        static int toStrokeValue (int speed) noexcept;

        /** The MIDI value of a level on the 0..16 scale: v * 8 - 1, 0 below 1. */
        static int toChannelLevel (int level) noexcept;

    protected:
        /** Repeats the probe (throwing "Unsupported Version" when it fails), then loads the
            file from the stream's position and steps over the version header. */
        void beginRead();

        /** Runs the body and turns every failure into GTPFormatException (readFailedText). */
        std::shared_ptr<Song> readGuarded (const std::function<std::shared_ptr<Song>()>& body);

        /** The song manager of the current load (throws when none is attached). */
        SongManager& getSongManagerRef() const;

        /** The version header as a padded string of 30 bytes, decoded as UTF-8. */
        juce::String readVersion();

        /** Drops the loaded bytes. */
        void releaseData();

        /** The attached input (null when none is attached). */
        const std::shared_ptr<juce::InputStream>& getInput() const noexcept     { return input; }

    private:
        juce::String readTextField (juce::int64 bytesToConsume, juce::int64 textLength, const juce::String& charset);

        std::shared_ptr<juce::InputStream> input;
        juce::String fileVersion;
        int versionIndex = 0;

        float bendValueDivisor = 25.0f;
        float bendPositionDivisor = 60.0f;

        juce::MemoryBlock data;
        size_t position = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GTPInputStream)
    };
}
