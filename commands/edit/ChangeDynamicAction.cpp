#include "commands/edit/ChangeDynamicAction.h"

#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/layout/TrackManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeDynamicAction::ChangeDynamicAction (SongDoc* doc)
        : EditActionBase (doc, "Dynamic...", "Dynamic", actionId, actionFlags, juce::KeyPress ('y', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
        setCategory ("Beat");
    }

    ChangeDynamicAction::ChangeDynamicAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                              int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : EditActionBase (doc, name, description, id, flags, defaultKey)
    {
        setCategory ("Beat");
    }

    bool ChangeDynamicAction::isEnabled() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr;
    }

    bool ChangeDynamicAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || caret == nullptr || caret->getMeasure() == nullptr || caret->getTrack() == nullptr)
            return false;

        const int value = juce::jlimit (15, 127, c->value);
        const auto& measure = caret->getMeasure();
        auto& measures = *getMeasureManager();
        const auto tick = caret->getTick();
        const auto beat = measures.findBeatByStart (measure.get(), tick);

        if (beat == nullptr || beat->getVoice() == nullptr || beat->getVoice()->getVelocity() == value)
            return false;

        TrackManager::MeasureList touched;
        auto end = getSongManager()->getTrackManager().findDynamicsRunEnd (*caret->getTrack(), tick, touched);

        if (end <= tick)
            end = tick + 1;

        auto macro = std::make_shared<UndoableMacro> (*getDocument());
        std::vector<std::shared_ptr<UndoableMeasureGeneric>> records;

        for (auto& m : touched)
            records.push_back (UndoableMeasureGeneric::create (*getDocument(), m));

        caret->setVelocity (value);

        for (auto& m : touched)
            measures.setVelocityInRange (value, m.get(), tick, end);

        refreshCaret();
        updateViews (0);

        for (size_t i = 0; i < touched.size(); ++i)
        {
            if (records[i] != nullptr)
            {
                records[i]->storeNewState (touched[i]);
                macro->addEdit (records[i]);
            }
        }

        macro->storeCaretAfter();
        c->undoRecord = macro;
        markModified();
        return true;
    }
}
