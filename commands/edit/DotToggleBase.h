#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Dotting" and "Double Dotting": each turns its dot mark of the caret's beat on (dropping
        the other) or off again, and makes the result the caret's current duration. */
    class DotToggleBase : public EditActionBase
    {
    public:
        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        DotToggleBase (SongDoc* document, const juce::String& name, const juce::String& description,
                       int id, juce::uint32 flags, const juce::KeyPress& defaultKey, bool doubleDot);

    private:
        const bool doubleDotted;

        bool hasMark (const Duration& duration) const noexcept;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DotToggleBase)
    };
}
