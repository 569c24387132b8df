#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The transport bar: the play controls of a song document. */
    class TransportEditor : public PlaceholderEditor
    {
    public:
        explicit TransportEditor (SongDoc& document);
        ~TransportEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportEditor)
    };
}
