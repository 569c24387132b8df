#pragma once

#include "editor/PropertyEditor.h"

namespace pvl
{
    /** The measure's properties: time signature, key, tempo and repeats. A page of the properties panel. */
    class MeasureEditor : public PropertyEditor
    {
    public:
        explicit MeasureEditor (SongDoc& document);
        ~MeasureEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureEditor)
    };
}
