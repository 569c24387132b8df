#include "commands/edit/EffectChangeTremoloBarAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    EffectChangeTremoloBarAction::EffectChangeTremoloBarAction (SongDoc* doc)
        : ActionBase (doc, "Tremolo Bar...", "Tremolo bar", actionId, actionFlags, juce::KeyPress ('w', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTremoloBarAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
    //==============================================================================
    namespace
    {
        std::shared_ptr<EffectPointsEditor::Preset> preset (std::shared_ptr<EffectTremoloBar> curve, const char* name,
                                                           std::initializer_list<std::pair<int, int>> points)
        {
            for (auto [position, value] : points)
                curve->setPoint (position, value);

            auto p = std::make_shared<EffectPointsEditor::Preset>();
            p->name = name;
            p->points = std::move (curve);
            return p;
        }

        std::shared_ptr<EffectPointsBase> currentCurve (SongDoc* document)
        {
            const auto note = EffectDialogBase::getCaretNote (document);

            if (note == nullptr)
                return nullptr;

            // A tremolo bar counts even without points: the grid then starts empty.
            return note->getEffect().getTremoloBar();
        }
    }

    std::vector<std::shared_ptr<EffectPointsEditor::Preset>> EffectChangeTremoloBarAction::Dialog::makePresets (SongFactory& factory)
    {
        return { preset (factory.createEffectTremoloBar(), "Dip Up", { { 0, 0 }, { 6, 4 }, { 12, 0 } }),
                 preset (factory.createEffectTremoloBar(), "Dip Down", { { 0, 0 }, { 6, -4 }, { 12, 0 } }),
                 preset (factory.createEffectTremoloBar(), "Dive Down", { { 0, 0 }, { 9, -4 }, { 12, -4 } }),
                 preset (factory.createEffectTremoloBar(), "Dive Up", { { 0, 0 }, { 9, 4 }, { 12, 4 } }),
                 preset (factory.createEffectTremoloBar(), "Release Down", { { 0, 4 }, { 9, 4 }, { 12, 0 } }),
                 preset (factory.createEffectTremoloBar(), "Release Up", { { 0, -4 }, { 9, -4 }, { 12, 0 } }) };
    }

    EffectChangeTremoloBarAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId,
                            std::make_unique<EffectPointsEditor> (document, makePresets (*getFactory (document)), true,
                                                                  currentCurve (document)))
    {
    }

    EffectPointsEditor& EffectChangeTremoloBarAction::Dialog::getPointsEditor() const
    {
        return static_cast<EffectPointsEditor&> (getEditor());
    }

    void EffectChangeTremoloBarAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTremoloBar (std::dynamic_pointer_cast<EffectTremoloBar> (getPointsEditor().getEditorPanel().getEffect()));
    }

    void EffectChangeTremoloBarAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTremoloBar (nullptr);
    }
}
