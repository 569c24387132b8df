#include "commands/edit/EffectChangeActionBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Voice.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint32 effectFlags = 0x1f0df;

        /** The score track of the note through its voice, beat and measure; null when a link
            is missing. */
        const ScoreTrack* trackOf (const Note& note)
        {
            auto* voice = note.getVoice();
            auto* beat = voice != nullptr ? voice->getBeat() : nullptr;
            auto* measure = beat != nullptr ? beat->getMeasure() : nullptr;
            return measure != nullptr ? dynamic_cast<const ScoreTrack*> (measure->getTrack()) : nullptr;
        }
    }

    EffectChangeActionBase::EffectChangeActionBase (SongDoc* doc, const juce::String& actionName, const juce::String& actionDescription,
                                                    int actionId, const juce::KeyPress& key, bool drums,
                                                    FlagGetter flagGetter, FlagSetter flagSetter)
        : EditActionBase (doc, actionName, actionDescription, actionId, effectFlags, key),
          allowedOnDrums (drums), getter (flagGetter), setter (flagSetter)
    {
        setCategory ("Effects");
    }

    EffectChangeActionBase::EffectChangeActionBase (SongDoc* doc, const juce::String& actionName, const juce::String& actionDescription,
                                                    int actionId, const juce::KeyPress& key)
        : EditActionBase (doc, actionName, actionDescription, actionId, effectFlags, key),
          allowedOnDrums (false)
    {
        setCategory ("Effects");
    }

    std::shared_ptr<EditActionContext> EffectChangeActionBase::makeFlagContext (int actionId)
    {
        return std::make_shared<EditActionContext> (actionId);
    }

    bool EffectChangeActionBase::isEnabled() const
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getNote() == nullptr)
            return false;

        if (allowedOnDrums)
            return true;

        const auto* track = trackOf (*caret->getNote());
        return track == nullptr || track->getInstrument() != 0;
    }

    bool EffectChangeActionBase::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getNote() != nullptr && caret->getNote()->getEffectPtr() != nullptr
                && hasEffect (caret->getNote()->getEffect());
    }

    bool EffectChangeActionBase::hasEffect (const NoteEffect& effect) const
    {
        return getter != nullptr && (effect.*getter)();
    }

    bool EffectChangeActionBase::wouldChange (const NoteEffect&, const ActionContextBase&) const
    {
        return true;
    }

    void EffectChangeActionBase::apply (NoteEffect& effect, const ActionContextBase&)
    {
        if (getter != nullptr && setter != nullptr)
            (effect.*setter) (! (effect.*getter)());
    }

    bool EffectChangeActionBase::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getNote() == nullptr
             || caret->getNote()->getEffectPtr() == nullptr)
            return false;

        const auto note = caret->getNote();

        if (! wouldChange (note->getEffect(), *context))
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        apply (note->getEffect(), *context);
        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
