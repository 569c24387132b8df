#pragma once

#include "editor/EditorBase.h"

namespace pvl
{
    /** The docked list of the song's tracks: the base of its forms (the track table). */
    class TracksEditor : public EditorBase
    {
    public:
        explicit TracksEditor (SongDoc& document);
        ~TracksEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracksEditor)
    };
}
