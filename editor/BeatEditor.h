#pragma once

#include "editor/PropertyEditor.h"

namespace pvl
{
    /** The beat's properties: duration, tuplet, stroke and dynamics. A page of the properties panel. */
    class BeatEditor : public PropertyEditor
    {
    public:
        explicit BeatEditor (SongDoc& document);
        ~BeatEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatEditor)
    };
}
