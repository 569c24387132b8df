#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked fretboard of the caret's track. */
    class FretBoardEditor : public PlaceholderEditor
    {
    public:
        explicit FretBoardEditor (SongDoc& document);
        ~FretBoardEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretBoardEditor)
    };
}
