#include "commands/edit/EffectChangeTremoloPickingAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    EffectChangeTremoloPickingAction::EffectChangeTremoloPickingAction (SongDoc* doc)
        : ActionBase (doc, "Tremolo Picking...", "Tremolo Picking", actionId, actionFlags, juce::KeyPress ('p', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool EffectChangeTremoloPickingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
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
