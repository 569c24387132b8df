#pragma once

#include "commands/dialogs/HarmonicButtonGroup.h"
#include "ui/AppComboBox.h"
#include "ui/AppGroupComp.h"

#include <memory>

namespace pvl
{
    class Note;
    class SongDoc;

    /** The controls of a harmonic: its kind, and for every kind but the natural one the node
        (the fret distances 12, 9, 5, 7, 4 and 3, item ids 1 to 6). */
    class HarmonicEditor : public juce::Component
    {
    public:
        HarmonicEditor (SongDoc* document, const std::shared_ptr<Note>& note);
        ~HarmonicEditor() override;

        static constexpr int editorWidth = 220;
        static constexpr int editorHeight = 120;
        static constexpr int numNodes = 6;

        /** The fret distance of the node index (0 to 5); 0 outside. */
        static int getNodeFretDistance (int index) noexcept;

        HarmonicButtonGroup& getKindButtons() noexcept              { return kinds; }
        juce::ComboBox& getNodeList() noexcept                      { return nodes; }

        /** Shows the kind's nodes: none (list disabled) for a natural harmonic. */
        void showKind (int kind);

        void resized() override;

    private:
        std::shared_ptr<Note> note;
        cmn::AppGroupComp group;
        HarmonicButtonGroup kinds;
        cmn::AppComboBox nodes;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicEditor)
    };
}
