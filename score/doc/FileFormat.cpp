#include "score/doc/FileFormat.h"

namespace pvl
{
    FileFormat::FileFormat (const juce::String& formatName, const juce::String& fileExtension, bool isNativeFormat)
        : name (formatName), extension (fileExtension), native (isNativeFormat)
    {
    }

    FileFormat::~FileFormat() = default;
}
