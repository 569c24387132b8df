#pragma once

#include "editor/PropertyEditor.h"

namespace pvl
{
    /** The note-effect panel of the effect editor: its own content is not built yet, so it shows
        its name on the panel background. */
    class EffectEditorPanel : public PropertyEditor::Panel
    {
    public:
        explicit EffectEditorPanel (SongDoc& document);
        ~EffectEditorPanel() override;

        SongDoc& getDocument() const noexcept                               { return document; }

        void paint (juce::Graphics&) override;

    private:
        SongDoc& document;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorPanel)
    };
}
