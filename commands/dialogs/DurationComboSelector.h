#pragma once

#include "commands/dialogs/DurationComboBox.h"

namespace pvl
{
    class SongDoc;

    /** The duration chooser shown in the duration command's dialog. In its least form until the
        property panels are built: a duration box from the whole note down. */
    class DurationComboSelector : public juce::Component
    {
    public:
        explicit DurationComboSelector (SongDoc* document);
        ~DurationComboSelector() override;

        DurationComboBox& getBox() noexcept             { return box; }

        void resized() override;

    private:
        SongDoc* const document;
        DurationComboBox box { Duration::whole };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DurationComboSelector)
    };
}
