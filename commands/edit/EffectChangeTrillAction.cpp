#include "commands/edit/EffectChangeTrillAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectTrill.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    EffectChangeTrillAction::EffectChangeTrillAction (SongDoc* doc)
        : ActionBase (doc, "Trill...", "Trill", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTrillAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
    //==============================================================================
    EffectChangeTrillAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId, std::make_unique<TrillEditor> (document, getCaretNote (document)))
    {
    }

    TrillEditor& EffectChangeTrillAction::Dialog::getEffectEditor() const
    {
        return static_cast<TrillEditor&> (getEditor());
    }

    std::shared_ptr<EffectTrill> EffectChangeTrillAction::Dialog::makeEffect() const
    {
        auto& editor = getEffectEditor();
        auto trill = getFactory (getDocument())->createEffectTrill();
        trill->getDuration() = editor.getSpeedButtons().getSelectedDuration();
        trill->setFret (juce::jmax (0, editor.getFretList().getFret()));
        return trill;
    }

    void EffectChangeTrillAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTrill (makeEffect());
    }

    void EffectChangeTrillAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTrill (nullptr);
    }
}
