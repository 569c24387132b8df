#pragma once

#include "editor/EditorBase.h"

namespace pvl
{
    /** The pane that shows the score of a song document: the fixed rows at the top and the
        scrolling tablature below. One instance per document, shown by the editor, viewer and
        3D views alike; each host reconfigures it with its own settings prefix. */
    class TablatureEditor : public EditorBase
    {
    public:
        explicit TablatureEditor (SongDoc& document);
        ~TablatureEditor() override;

        void setEditingEnabled (bool enabled) override;

        /** Reads the display options of the view whose settings keys start with the prefix
            ("editor.score.", "viewer.score.", "3d.score."). */
        void applyViewSettings (const juce::String& settingsPrefix);

        const juce::String& getSettingsPrefix() const noexcept          { return settingsPrefix; }

    private:
        juce::String settingsPrefix { "def.score." };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablatureEditor)
    };
}
