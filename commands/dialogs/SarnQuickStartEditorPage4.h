#pragma once

#include "commands/dialogs/SarnQuickStartPage.h"

namespace pvl
{
    /** Page 4 of the editor's quick-start wizard (picture 1473). */
    class SarnQuickStartEditorPage4 : public SarnQuickStartPage
    {
    public:
        static constexpr int pictureId = 1473;

        SarnQuickStartEditorPage4();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartEditorPage4)
    };
}
