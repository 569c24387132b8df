#include "score/doc/TabsTemplateStream.h"

namespace pvl
{
    TabsTemplateStream::TabsTemplateStream() = default;
    TabsTemplateStream::~TabsTemplateStream() = default;

    FileFormat TabsTemplateStream::getTemplateFormat()
    {
        return { "doc template", "tmpl", false };
    }

    bool TabsTemplateStream::canRead()
    {
        // Only a file can carry the name that makes an archive a template.
        auto* fileStream = dynamic_cast<juce::FileInputStream*> (input.get());

        if (fileStream == nullptr
             || ! fileStream->getFile().getFileExtension().equalsIgnoreCase ("." + getTemplateFormat().getExtension()))
            return false;

        return canReadArchive();
    }

    FileFormat TabsTemplateStream::getFileFormat() const
    {
        return getTemplateFormat();
    }

    bool TabsTemplateStream::isEnabled() const
    {
        return false;
    }
}
