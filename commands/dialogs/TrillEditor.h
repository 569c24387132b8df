#pragma once

#include "commands/dialogs/DurationButtonGroup.h"
#include "commands/dialogs/FretComboBox.h"
#include "ui/AppGroupComp.h"
#include "ui/AppLabel.h"

#include <memory>

namespace pvl
{
    class Note;
    class SongDoc;

    /** The controls of a trill: the auxiliary fret (starting at the note's own fret) and the
        speed, a sixteenth, thirty-second or sixty-fourth (starting at the note's trill, or the
        sixty-fourth). */
    class TrillEditor : public juce::Component
    {
    public:
        TrillEditor (SongDoc* document, const std::shared_ptr<Note>& note);
        ~TrillEditor() override;

        static constexpr int editorWidth = 220;
        static constexpr int editorHeight = 120;

        FretComboBox& getFretList() noexcept                        { return fretList; }
        DurationButtonGroup& getSpeedButtons() noexcept             { return speeds; }

        void resized() override;

    private:
        cmn::AppLabel fretLabel;
        FretComboBox fretList;
        cmn::AppGroupComp speedGroup;
        DurationButtonGroup speeds;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrillEditor)
    };
}
