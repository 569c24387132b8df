#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked editor of the song's plug-in sets. */
    class SarnsetEditor : public PlaceholderEditor
    {
    public:
        explicit SarnsetEditor (SongDoc& document);
        ~SarnsetEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnsetEditor)
    };
}
