#pragma once

#include "editor/PlaceholderEditor.h"

namespace pvl
{
    /** The docked mixer of the song's channels. */
    class MixerEditor : public PlaceholderEditor
    {
    public:
        explicit MixerEditor (SongDoc& document);
        ~MixerEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerEditor)
    };
}
