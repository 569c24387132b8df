#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace vorn
{
    class VornPresetData;
}

namespace pvl
{
    class SongFactory;

    /** A Vorn preset attached to a measure header: the play-along track applies it from that
        bar on. It has a 64-bit id that names its blob in the song file, and a marker colour.

        A preset can exist only while a Vorn device is open. A set read from a file while none
        is open (or whose blob this build cannot turn into a preset) keeps the blob's bytes, and
        a save writes them back unchanged, so no preset of the file is lost.
    */
    class FxSet
    {
    public:
        /** The id that stands for no preset: written for bars that switch back to none. */
        static constexpr juce::uint64 basePresetId = 0xb29300e99e3b9bcbull;

        /** The colour a set read without one gets. */
        static constexpr juce::uint32 defaultReadColour = 0xff808080;

        /** A set with the given id (0 asks for a new random id); it holds an empty preset when
            a Vorn device is open, else none. */
        explicit FxSet (juce::uint64 id);
        virtual ~FxSet();

        //==============================================================================
        juce::uint64 getId() const noexcept                     { return id; }
        juce::uint32 getColour() const noexcept                 { return colour; }
        void setColour (juce::uint32 argb) noexcept             { colour = argb; }

        /** The preset's name and description; empty without a preset. */
        juce::String getName() const;
        juce::String getDescription() const;

        /** Renames the preset; nothing without one. */
        void setName (const juce::String& newName);

        const std::shared_ptr<vorn::VornPresetData>& getPreset() const noexcept { return preset; }
        void setPreset (std::shared_ptr<vorn::VornPresetData> newPreset);

        /** The blob bytes kept from a file because they could not be turned into a preset. */
        const juce::MemoryBlock& getStoredBlob() const noexcept { return storedBlob; }

        //==============================================================================
        /** Gives the target this id, colour, a clone of the preset and the kept blob. */
        void copyTo (FxSet& target) const;

        /** A new set from the factory with this id, colour, preset clone and kept blob. */
        std::shared_ptr<FxSet> clone (SongFactory& factory) const;

        /** Writes the preset blob into the block (trimmed to the bytes written): made by the
            Vorn processor from the preset, or the kept bytes when there is no preset. False
            when there is nothing to write. */
        bool saveToBlock (juce::MemoryBlock& block) const;

        /** Reads a preset blob; answers whether a preset resulted. When none did, the bytes are
            kept for a later save. */
        bool loadFromBlock (const juce::MemoryBlock& block);

        /** The song-file entry that holds the blob of a set with the given id. */
        static juce::String getBlobEntryName (juce::uint64 id);

        /** The hexadecimal form of an id as the song file writes it. */
        static juce::String idToString (juce::uint64 id);

    private:
        juce::uint64 id = 0;
        juce::uint32 colour = 0;
        std::shared_ptr<vorn::VornPresetData> preset;
        juce::MemoryBlock storedBlob;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxSet)
    };
}
