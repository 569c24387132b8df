#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Semi-tone Up" and "Semi-tone Down": move the caret's note one fret up or down on its
        string, when the measure manager finds the new fret playable. */
    class SemitoneShiftBase : public EditActionBase
    {
    public:
        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        /** The step is +1 or -1 fret. */
        SemitoneShiftBase (SongDoc* document, const juce::String& name, const juce::String& description,
                           int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int step);

    private:
        const int step;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneShiftBase)
    };
}
