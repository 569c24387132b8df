#include "score/model/VornPresetInfo.h"

#include "app/OutsideText.h"

namespace vorn
{
    namespace
    {
        constexpr int maxTextBytes = 64 * 1024;

        bool readText (juce::InputStream& stream, juce::String& text)
        {
            juce::MemoryOutputStream bytes;

            for (int i = 0; i < maxTextBytes; ++i)
            {
                if (stream.isExhausted())
                    return false;

                const auto c = stream.readByte();

                if (c == 0)
                {
                    text = cmn::OutsideText::fromBytes (bytes.getData(), (int) bytes.getDataSize());
                    return true;
                }

                bytes.writeByte (c);
            }

            return false;
        }
    }

    VornPresetInfo VornPresetInfo::createEmpty()
    {
        VornPresetInfo record;
        record.name = "Empty Preset";
        return record;
    }

    void VornPresetInfo::readFromStream (VornPresetInfo& record, juce::String& errorText, juce::InputStream& stream)
    {
        errorText = {};

        if (stream.getNumBytesRemaining() < 4 || stream.readInt() != recordVersion)
        {
            errorText = "Unsupported preset record version";
            return;
        }

        if (! readText (stream, record.name) || ! readText (stream, record.description))
        {
            errorText = "The preset data is corrupt.";
            return;
        }

        const auto size = stream.getNumBytesRemaining() >= 4 ? stream.readInt() : -1;

        if (size < 0 || size > maxRawDataSize || (juce::int64) size + 4 > stream.getNumBytesRemaining())
        {
            errorText = "The preset data is corrupt.";
            return;
        }

        record.rawData.setSize ((size_t) size);

        if (size > 0 && stream.read (record.rawData.getData(), size) != size)
        {
            errorText = "The preset data is corrupt.";
            return;
        }

        if (stream.readInt() != endValue)
            errorText = "The preset data is corrupt.";
    }

    bool VornPresetInfo::writeToStream (juce::OutputStream& stream) const
    {
        return stream.writeInt (recordVersion)
            && stream.writeString (name)
            && stream.writeString (description)
            && stream.writeInt ((int) rawData.getSize())
            && stream.write (rawData.getData(), rawData.getSize())
            && stream.writeInt (endValue);
    }
}
