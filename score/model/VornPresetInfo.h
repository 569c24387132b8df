#pragma once

#include <juce_core/juce_core.h>

namespace vorn
{
    /** A stored Vorn preset record: what a preset blob carries after its header.

        This is the stand-in that the model parameter tables and presets subsystem replaces. Its
        record is: the version integer 1, the name and the description (UTF-8, zero-terminated),
        the size of the raw preset data and the data, and the end value 763245; integers are
        32-bit little-endian.
    */
    class VornPresetInfo
    {
    public:
        /** The version a record starts with. */
        static constexpr int recordVersion = 1;

        /** The value a record ends with. */
        static constexpr int endValue = 763245;

        /** The largest raw preset data a record may carry. */
        static constexpr int maxRawDataSize = 16 * 1024 * 1024;

        VornPresetInfo() = default;

        /** A record named "Empty Preset" with no raw data. */
        static VornPresetInfo createEmpty();

        /** Reads a record from the stream's current position into the given record; the error
            text stays empty on success and names the fault otherwise. */
        static void readFromStream (VornPresetInfo& record, juce::String& errorText, juce::InputStream& stream);

        /** Writes the record to the stream; false when the stream refused. */
        bool writeToStream (juce::OutputStream& stream) const;

        //==============================================================================
        juce::String name;
        juce::String description;

        /** The preset's model data; a record without it describes no preset. */
        juce::MemoryBlock rawData;

        bool hasRawData() const noexcept                { return ! rawData.isEmpty(); }
    };
}
