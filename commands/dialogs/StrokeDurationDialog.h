#pragma once

#include "commands/dialogs/DurationComboBox.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** A command dialog that asks for the duration of a brush stroke, from the quarter down to
        the sixty-fourth. The down-stroke and up-stroke commands' dialogs derive from it and read
        getDuration when the user applies. Apply and Clear buttons. Message thread.
    */
    class StrokeDurationDialog : public ActionDialog
    {
    public:
        StrokeDurationDialog (SongDoc* document, const juce::String& title);
        ~StrokeDurationDialog() override;

        /** Selects the box's item with the duration's note value (none when no item has it). */
        void setDuration (const Duration& duration);

        /** The selected item's duration; a plain quarter when nothing is selected. */
        Duration getDuration() const;

        /** Places the group and the box from the rectangle's top, then moves the rectangle down
            to start below the group, its height unchanged. */
        void layoutControls (juce::Rectangle<int>& area, int rowHeight, int margin, int gap);

        DurationComboBox& getDurationBox() noexcept                 { return *durationBox; }
        juce::GroupComponent& getGroup() noexcept                   { return *group; }

        std::pair<int, int> layoutContent (int width) override;

    private:
        SongDoc* const document;
        std::unique_ptr<juce::GroupComponent> group;
        std::unique_ptr<DurationComboBox> durationBox;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StrokeDurationDialog)
    };
}
