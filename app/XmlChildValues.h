#pragma once

#include <juce_graphics/juce_graphics.h>

// Typed values kept as child elements of an XML element, as the song's XML form and other XML
// writers store them. A child is named by its exact tag name; the first one of that name counts.

namespace pvl
{
    /** The first child element whose tag name is exactly name, or nullptr. */
    juce::XmlElement* findChild (const juce::XmlElement& element, juce::StringRef name) noexcept;

    /** The child's whole inner text, trimmed at both ends; the default only when there is no such child. */
    juce::String getChildText (const juce::XmlElement& element, juce::StringRef name, const juce::String& defaultText = {});

    /** The child's text read as a decimal integer; 0 without a child or without digits. */
    int getChildInt (const juce::XmlElement& element, juce::StringRef name);

    /** The child's text read as a 64-bit decimal integer; 0 without a child or without digits. */
    juce::int64 getChildInt64 (const juce::XmlElement& element, juce::StringRef name);

    /** The child's text read as a decimal number; the default without a child. */
    double getChildDouble (const juce::XmlElement& element, juce::StringRef name, double defaultValue);

    /** True for "yes", "true" or a non-zero integer; false without a child or for empty text. */
    bool getChildBool (const juce::XmlElement& element, juce::StringRef name);

    /** Appends a child element holding the text (no text node when it is empty); answers it. */
    juce::XmlElement* addChildText (juce::XmlElement& element, const juce::String& name, const juce::String& text);

    /** Appends a child element holding the value in decimal; answers it. */
    juce::XmlElement* addChildInt (juce::XmlElement& element, const juce::String& name, int value);

    /** Appends a child element holding the value in decimal; answers it. */
    juce::XmlElement* addChildInt64 (juce::XmlElement& element, const juce::String& name, juce::int64 value);

    /** Appends a child element holding the value as JUCE's number text ("C" locale); answers it. */
    juce::XmlElement* addChildDouble (juce::XmlElement& element, const juce::String& name, double value);

    /** Appends a child element holding "yes" or "no"; answers it. */
    juce::XmlElement* addChildBool (juce::XmlElement& element, const juce::String& name, bool value);

    /** The attribute read as ARGB hexadecimal (up to 8 digits); transparent black when missing. */
    juce::Colour getColourAttribute (const juce::XmlElement& element, juce::StringRef attributeName);

    /** Writes the colour as lower-case ARGB hexadecimal without leading zeros. */
    void setColourAttribute (juce::XmlElement& element, const juce::Identifier& attributeName, juce::Colour colour);

    /** Reads a decimal integer as stored files write it: leading white space and a sign allowed,
        reading stops at the first non-digit, no digits give 0, and values beyond the type's
        range are held at its limits. */
    juce::int64 parseDecimalInteger (juce::StringRef text) noexcept;
}
