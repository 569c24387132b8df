#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked list of the song's tracks. */
    class TracksEditor : public PlaceholderEditor
    {
    public:
        explicit TracksEditor (SongDoc& document);
        ~TracksEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracksEditor)
    };
}
