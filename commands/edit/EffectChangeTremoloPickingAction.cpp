#include "commands/edit/EffectChangeTremoloPickingAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    EffectChangeTremoloPickingAction::EffectChangeTremoloPickingAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Tremolo Picking...", "Tremolo Picking", actionId, juce::KeyPress ('p', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool EffectChangeTremoloPickingAction::hasEffect (const NoteEffect& effect) const
    {
        return effect.getTremoloPicking() != nullptr;
    }

    bool EffectChangeTremoloPickingAction::wouldChange (const NoteEffect& effect, const ActionContextBase& context) const
    {
        const auto* given = dynamic_cast<const ActionContext*> (&context);

        if (given == nullptr)
            return false;

        const auto& c = *given;

        if (c.effect == nullptr)
            return effect.getTremoloPicking() != nullptr;

        const auto& t = effect.getTremoloPicking();
        return ! (t != nullptr && t->getDuration().equals (c.effect->getDuration()));
    }

    void EffectChangeTremoloPickingAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setTremoloPicking (static_cast<const ActionContext&> (context).effect);
    }
    //==============================================================================
    EffectChangeTremoloPickingAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId, std::make_unique<TremoloPickingEditor> (document, getCaretNote (document)))
    {
    }

    TremoloPickingEditor& EffectChangeTremoloPickingAction::Dialog::getEffectEditor() const
    {
        return static_cast<TremoloPickingEditor&> (getEditor());
    }

    std::shared_ptr<EffectTremoloPicking> EffectChangeTremoloPickingAction::Dialog::makeEffect() const
    {
        auto picking = getFactory (getDocument())->createEffectTremoloPicking();
        picking->getDuration() = getEffectEditor().getDurationButtons().getSelectedDuration();
        return picking;
    }

    void EffectChangeTremoloPickingAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTremoloPicking (makeEffect());
    }

    void EffectChangeTremoloPickingAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTremoloPicking (nullptr);
    }
}
