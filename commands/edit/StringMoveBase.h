#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "String Up" and "String Down": move the caret's note to the neighbouring string (its
        pitch kept), when the measure manager finds a free string there, and the caret with it. */
    class StringMoveBase : public EditActionBase
    {
    public:
        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        /** The direction is -1 (up, toward the first string) or +1 (down). */
        StringMoveBase (SongDoc* document, const juce::String& name, const juce::String& description,
                        int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int direction);

    private:
        const int direction;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringMoveBase)
    };
}
