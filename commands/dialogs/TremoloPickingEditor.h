#pragma once

#include "commands/dialogs/DurationButtonGroup.h"
#include "ui/AppGroupComp.h"

#include <memory>

namespace pvl
{
    class Note;
    class SongDoc;

    /** The control of tremolo picking: its speed, an eighth, sixteenth or thirty-second
        (starting at the note's tremolo picking, or the thirty-second). */
    class TremoloPickingEditor : public juce::Component
    {
    public:
        TremoloPickingEditor (SongDoc* document, const std::shared_ptr<Note>& note);
        ~TremoloPickingEditor() override;

        static constexpr int editorWidth = 220;
        static constexpr int editorHeight = 90;

        DurationButtonGroup& getDurationButtons() noexcept          { return durations; }

        void resized() override;

    private:
        cmn::AppGroupComp group;
        DurationButtonGroup durations;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TremoloPickingEditor)
    };
}
