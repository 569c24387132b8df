#pragma once

#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** A command dialog that asks over which range a value is applied: to the selection, the
        whole song, till the end of the song or till the next value. Dialogs that change a value
        over a range derive from it, put their own controls around the options (layoutOptions
        places the options) and read getOption when the user applies. Apply and Cancel buttons.
        Message thread.
    */
    class ApplyOptionsDialog : public ActionDialog
    {
    public:
        /** The option codes, shared with the commands that use the dialog. */
        enum Option
        {
            toSelection = 1,
            toWholeSong = 2,
            tillEndOfSong = 3,
            tillNextValue = 4
        };

        /** The radio group of the four toggles. */
        static constexpr int radioGroupId = 16000;

        ApplyOptionsDialog (SongDoc* document, const juce::String& title);
        ~ApplyOptionsDialog() override;

        /** Turns the option's toggle on (the others go off), without a change notification;
            other codes change nothing. */
        void setOption (int option);

        /** The option whose toggle is on; the whole song when none is. */
        int getOption() const;
        int getApplyOption() const                                  { return getOption(); }

        /** Places the group and the toggles from the rectangle's top, then moves the rectangle
            down to start below the group, its height unchanged. Rows that do not fit get what
            is left of the height, never less than nothing. */
        void layoutOptions (juce::Rectangle<int>& area, int rowHeight, int margin, int gap);

        juce::ToggleButton& getSelectionToggle() noexcept           { return *selectionToggle; }
        juce::ToggleButton& getWholeSongToggle() noexcept           { return *wholeSongToggle; }
        juce::ToggleButton& getEndOfSongToggle() noexcept           { return *endOfSongToggle; }
        juce::ToggleButton& getNextValueToggle() noexcept           { return *nextValueToggle; }
        juce::GroupComponent& getGroup() noexcept                   { return *group; }

        std::pair<int, int> layoutContent (int width) override;

    private:
        SongDoc* const document;
        std::unique_ptr<juce::GroupComponent> group;
        std::unique_ptr<juce::ToggleButton> selectionToggle, wholeSongToggle, endOfSongToggle, nextValueToggle;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplyOptionsDialog)
    };
}
