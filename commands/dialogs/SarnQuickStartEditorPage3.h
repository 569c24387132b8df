#pragma once

#include "commands/dialogs/SarnQuickStartPage.h"

namespace pvl
{
    /** Page 3 of the editor's quick-start wizard (picture 1472). */
    class SarnQuickStartEditorPage3 : public SarnQuickStartPage
    {
    public:
        static constexpr int pictureId = 1472;

        SarnQuickStartEditorPage3();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartEditorPage3)
    };
}
