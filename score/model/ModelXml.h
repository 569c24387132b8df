#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace pvl::ModelXml
{
    /** Reads an integer attribute the way JUCE does (leading blanks, an optional minus sign,
        then digits; text without digits gives 0), but saturates at the int range instead of
        wrapping, so a hostile number can never overflow. Answers the default when the
        attribute is missing. */
    int getInt (const juce::XmlElement& element, juce::StringRef name, int defaultValue);

    /** The same reading with the result limited to the given range. */
    int getIntInRange (const juce::XmlElement& element, juce::StringRef name, int defaultValue,
                       int minValue, int maxValue);

    /** Reads a 32-bit ARGB value written in hexadecimal; none when the attribute is missing. */
    std::optional<juce::uint32> getHexColour (const juce::XmlElement& element, juce::StringRef name);

    /** Writes a 32-bit ARGB value as lower-case hexadecimal without leading zeros. */
    void setHexColour (juce::XmlElement& element, const juce::Identifier& name, juce::uint32 argb);

    /** Writes the song file's form of a true flag ("yes"). */
    void setYes (juce::XmlElement& element, const juce::Identifier& name);

    /** The first child whose tag name equals the name in any case (the song file's element names
        are matched that way), or null. */
    const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef name);

    /** Reads a whole archive entry found by its exact name into the block; false when there is
        no archive, no such entry, it is larger than maxBytes or it cannot be read in full. */
    bool readArchiveEntry (juce::ZipFile* archive, const juce::String& entryName,
                           juce::MemoryBlock& data, juce::int64 maxBytes);

    /** Limits a 64-bit value to the int range. */
    int saturatingToInt (juce::int64 value) noexcept;
}
