#pragma once

#include "commands/edit/EffectChangeActionBase.h"

namespace pvl
{
    class EffectTremoloBar;

    /** "Tremolo Bar...": sets the tremolo bar of the caret's note, or removes it. */
    class EffectChangeTremoloBarAction : public EffectChangeActionBase
    {
    public:
        static constexpr int actionId = 0x3a00e;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The tremolo bar to set (the note then holds this very object); empty removes it. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<EffectTremoloBar> newEffect, int id = EffectChangeTremoloBarAction::actionId)
                : EditActionContext (id), effect (std::move (newEffect)) {}

            const std::shared_ptr<EffectTremoloBar> effect;
        };

        /** A context of this command with the tremolo bar. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<EffectTremoloBar> newEffect)
        {
            return std::make_shared<ActionContext> (std::move (newEffect));
        }

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTremoloBarAction (SongDoc* document);

    protected:
        bool hasEffect (const NoteEffect& effect) const override;
        bool wouldChange (const NoteEffect& effect, const ActionContextBase& context) const override;
        void apply (NoteEffect& effect, const ActionContextBase& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTremoloBarAction)
    };
}
