#include "commands/edit/ChangeClefAction.h"

#include "commands/dialogs/ClefPanel.h"
#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableChangeClef.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    ChangeClefAction::ChangeClefAction (SongDoc* doc)
        : EditActionBase (doc, "Clef...", "Clef", actionId, actionFlags, juce::KeyPress ('k', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeClefAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getTrack() != nullptr
                && caret->getTrack()->getInstrument() != 0;
    }

    bool ChangeClefAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        const int value = juce::jlimit (1, 5, c->clef);

        return changeTargetMeasureValues (*c, [&] { return std::make_shared<UndoableChangeClef> (*getDocument(), value); });
    }
}

namespace pvl
{
    void ChangeClefAction::Dialog::onApply()
    {
        auto* panel = dynamic_cast<ClefPanel*> (getContent());

        if (panel == nullptr || panel->getClef() == clef)
            return;

        if (auto* manager = getActionManager())
            manager->runChangeClef (panel->getClef(), nullptr);
    }
}
