#pragma once

#include "editor/EditorBase.h"

namespace pvl
{
    /** A docked editor whose own content is not built yet: it shows its name on the panel
        background and ignores the editing switch. */
    class PlaceholderEditor : public EditorBase
    {
    public:
        PlaceholderEditor (SongDoc& document, const juce::String& name);
        ~PlaceholderEditor() override;

        void paint (juce::Graphics&) override;
        void setEditingEnabled (bool) override;

        /** Writes the component's name, faint, in its middle: what stands where content will be. */
        static void paintName (juce::Graphics&, const juce::Component&);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderEditor)
    };
}
