#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class NoteEffect;

    /** Base of the note-effect commands: each changes the effects of the caret's note and
        records the caret's measure.

        A flag command gives the flag's getter and setter: its execute calls the setter with the
        flag inverted, and the setter drops whatever cannot stand beside an effect turned on.
        The sub-effect commands override wouldChange and apply.
    */
    class EffectChangeActionBase : public EditActionBase
    {
    public:
        using FlagGetter = bool (NoteEffect::*)() const noexcept;
        using FlagSetter = void (NoteEffect::*) (bool);

        /** A context without arguments, for the flag commands. */
        static std::shared_ptr<EditActionContext> makeFlagContext (int actionId);

        /** Enabled while the caret has a note (not on a drum-kit track unless the command
            allows drums). */
        bool isEnabled() const override;

        /** Ticked while the caret's note has the effect. */
        bool isChecked() const override;

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        /** A flag command. */
        EffectChangeActionBase (SongDoc* document, const juce::String& name, const juce::String& description,
                                int id, const juce::KeyPress& defaultKey, bool allowedOnDrums,
                                FlagGetter getter, FlagSetter setter);

        /** A sub-effect command. */
        EffectChangeActionBase (SongDoc* document, const juce::String& name, const juce::String& description,
                                int id, const juce::KeyPress& defaultKey);

        /** Whether the note has the effect (the ticked state). */
        virtual bool hasEffect (const NoteEffect& effect) const;

        /** False when running the context would leave the effect as it is. */
        virtual bool wouldChange (const NoteEffect& effect, const ActionContextBase& context) const;

        /** Makes the change. */
        virtual void apply (NoteEffect& effect, const ActionContextBase& context);

    private:
        const bool allowedOnDrums;
        const FlagGetter getter = nullptr;
        const FlagSetter setter = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeActionBase)
    };
}
