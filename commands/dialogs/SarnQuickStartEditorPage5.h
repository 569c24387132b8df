#pragma once

#include "commands/dialogs/SarnQuickStartPage.h"

namespace pvl
{
    /** Page 5 of the editor's quick-start wizard (picture 1474). */
    class SarnQuickStartEditorPage5 : public SarnQuickStartPage
    {
    public:
        static constexpr int pictureId = 1474;

        SarnQuickStartEditorPage5();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartEditorPage5)
    };
}
