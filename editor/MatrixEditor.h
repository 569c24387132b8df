#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked drum matrix of the caret's track. */
    class MatrixEditor : public PlaceholderEditor
    {
    public:
        explicit MatrixEditor (SongDoc& document);
        ~MatrixEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixEditor)
    };
}
