#include "formats/guitarpro/GTPFileFormat.h"

namespace pvl
{
    GTPFileFormat::GTPFileFormat (const GTPSettings& s)
        : settings (s), format ({}, {}, false)
    {
    }

    GTPFileFormat::~GTPFileFormat() = default;

    juce::String GTPFileFormat::getVersionString (int index) const
    {
        return juce::isPositiveAndBelow (index, numVersionStrings) ? versions[(size_t) index] : juce::String();
    }

    void GTPFileFormat::setVersionStrings (const juce::String& first, const juce::String& second, const juce::String& third)
    {
        versions = { first, second, third };
    }

    void GTPFileFormat::setFormat (const juce::String& name, const juce::String& extension)
    {
        format = FileFormat (name, extension, false);
    }
}
