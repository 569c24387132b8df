#pragma once

#include "commands/dialogs/SarnQuickStartPage.h"

namespace pvl
{
    /** Page 2 of the editor's quick-start wizard (picture 1471). */
    class SarnQuickStartEditorPage2 : public SarnQuickStartPage
    {
    public:
        static constexpr int pictureId = 1471;

        SarnQuickStartEditorPage2();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartEditorPage2)
    };
}
