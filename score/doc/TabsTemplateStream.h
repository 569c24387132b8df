#pragma once

#include "score/doc/TabsInputStream.h"

namespace pvl
{
    /** Reads song templates: native archives in a file named with the extension "tmpl" (in any
        case). A template opens as a song that is not native, so saving it asks for a name; it
        is never offered in the open dialog.
    */
    class TabsTemplateStream : public TabsInputStream
    {
    public:
        TabsTemplateStream();
        ~TabsTemplateStream() override;

        bool canRead() override;
        FileFormat getFileFormat() const override;
        bool isEnabled() const override;

        /** The template format: "doc template", "tmpl", not native. */
        static FileFormat getTemplateFormat();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabsTemplateStream)
    };
}
