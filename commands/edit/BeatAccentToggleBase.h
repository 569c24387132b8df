#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class Voice;

    /** The two accent commands of a beat: each turns its accent on for every note of the caret's
        beat (dropping the other accent and ghost notes) or, when the beat has it, off again. */
    class BeatAccentToggleBase : public EditActionBase
    {
    public:
        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        /** The heavy accent's command, or the plain accent's. */
        BeatAccentToggleBase (SongDoc* document, const juce::String& name, const juce::String& description,
                              int id, juce::uint32 flags, bool heavyAccent);

    private:
        const bool heavy;

        bool hasAccent (const Voice& voice) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatAccentToggleBase)
    };
}
