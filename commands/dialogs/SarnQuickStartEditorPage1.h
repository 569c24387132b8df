#pragma once

#include "commands/dialogs/SarnQuickStartPage.h"

namespace pvl
{
    /** Page 1 of the editor's quick-start wizard (picture 1470). */
    class SarnQuickStartEditorPage1 : public SarnQuickStartPage
    {
    public:
        static constexpr int pictureId = 1470;

        SarnQuickStartEditorPage1();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartEditorPage1)
    };
}
