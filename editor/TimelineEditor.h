#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked timeline of the song's tracks. */
    class TimelineEditor : public PlaceholderEditor
    {
    public:
        explicit TimelineEditor (SongDoc& document);
        ~TimelineEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimelineEditor)
    };
}
