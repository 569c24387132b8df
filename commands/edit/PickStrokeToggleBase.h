#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Pickstroke down" and "Pickstroke up": each sets its pick-stroke mark on the caret's
        beat, or clears it when the beat has it already. */
    class PickStrokeToggleBase : public EditActionBase
    {
    public:
        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        /** The mark is the beat's pick-stroke value: 1 up, 2 down. */
        PickStrokeToggleBase (SongDoc* document, const juce::String& name, const juce::String& description,
                              int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int pickStroke);

    private:
        const int stroke;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PickStrokeToggleBase)
    };
}
