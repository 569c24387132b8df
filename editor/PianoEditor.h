#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked piano keyboard of the caret's track. */
    class PianoEditor : public PlaceholderEditor
    {
    public:
        explicit PianoEditor (SongDoc& document);
        ~PianoEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoEditor)
    };
}
