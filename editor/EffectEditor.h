#pragma once

#include "editor/PropertyEditor.h"

namespace pvl
{
    /** The note effects of the caret's note, on the note-effect panel. A page of the properties panel. */
    class EffectEditor : public PropertyEditor
    {
    public:
        explicit EffectEditor (SongDoc& document);
        ~EffectEditor() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditor)
    };
}
