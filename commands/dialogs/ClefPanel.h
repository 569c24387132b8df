#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** The clef chooser shown in the clef command's dialog, preset to a clef code. In its least
        form until the property panels are built: it keeps the clef and has a size. */
    class ClefPanel : public juce::Component
    {
    public:
        explicit ClefPanel (int clef);
        ~ClefPanel() override;

        int getClef() const noexcept                    { return clef; }
        void setClef (int newClef) noexcept             { clef = newClef; }

    private:
        int clef;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClefPanel)
    };
}
