#pragma once

#include "commands/dialogs/DurationButtonGroup.h"
#include "commands/dialogs/DynamicButtonGroup.h"
#include "commands/dialogs/FretComboBox.h"
#include "commands/dialogs/TextButtonGroup.h"
#include "ui/AppGroupComp.h"
#include "ui/AppLabel.h"

#include <memory>

namespace pvl
{
    class Note;
    class SongDoc;

    /** The controls of a grace note: its fret and dead mark, its length (a sixteenth, a
        thirty-second or a sixty-fourth), dynamic, position against the beat and transition.
        They start from the note's grace, or from the note's own fret and the defaults. */
    class GraceEditor : public juce::Component
    {
    public:
        GraceEditor (SongDoc* document, const std::shared_ptr<Note>& note);
        ~GraceEditor() override;

        static constexpr int editorWidth = 320;
        static constexpr int editorHeight = 420;

        FretComboBox& getFretList() noexcept                        { return fretList; }
        juce::ToggleButton& getDeadNoteButton() noexcept            { return deadNote; }
        DurationButtonGroup& getDurationButtons() noexcept          { return durations; }
        DynamicButtonGroup& getDynamicButtons() noexcept            { return dynamics; }
        TextButtonGroup& getPositionButtons() noexcept              { return positions; }
        TextButtonGroup& getTransitionButtons() noexcept            { return transitions; }

        void resized() override;

    private:
        cmn::AppGroupComp noteGroup, durationGroup, dynamicGroup, positionGroup, transitionGroup;
        cmn::AppLabel fretLabel;
        FretComboBox fretList;
        juce::ToggleButton deadNote;
        DurationButtonGroup durations;
        DynamicButtonGroup dynamics;
        TextButtonGroup positions, transitions;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraceEditor)
    };
}
