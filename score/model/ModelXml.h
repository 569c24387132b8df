#pragma once

#include <juce_core/juce_core.h>
#include <memory>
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

    /** The deepest element nesting accepted in a document read from a file; JUCE's parser
        recurses once per level, so deeper text is refused before it is parsed. */
    inline constexpr int maxDocumentDepth = 256;

    /** True when UTF-8 XML text keeps to the grammar song files are written in: one root
        element, attributes with quoted values, the predefined and numeric references, comments
        and CDATA sections in the content, a declaration, comments and processing instructions
        around the root, closing tags that match, and no more than maxDepth open elements.
        Text outside it is never handed to JUCE's parser, which recurses once per level and
        never gets past a processing instruction followed by text inside an element. Linear. */
    bool isReadableDocument (const char* text, size_t length, int maxDepth);

    /** Parses XML text read from a file: UTF-8 bytes up to the first zero byte or the end.
        Null when the bytes are not valid UTF-8, the text is not a readable document (above) or
        it does not parse. */
    std::unique_ptr<juce::XmlElement> parseFromFileBytes (const void* data, size_t size,
                                                          int maxDepth = maxDocumentDepth);

    /** Limits a 64-bit value to the int range. */
    int saturatingToInt (juce::int64 value) noexcept;
}
