#include "commands/edit/BeatAccentToggleBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/Voice.h"

namespace pvl
{
    BeatAccentToggleBase::BeatAccentToggleBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                int id, juce::uint32 flags, bool heavyAccent)
        : EditActionBase (doc, name, description, id, flags, juce::KeyPress()), heavy (heavyAccent)
    {
    }

    bool BeatAccentToggleBase::hasAccent (const Voice& voice) const
    {
        return heavy ? voice.hasHeavyAccent() : voice.hasAccent();
    }

    bool BeatAccentToggleBase::isEnabled() const
    {
        return isCaretOnSoundingBeat();
    }

    bool BeatAccentToggleBase::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getVoice() != nullptr
                && hasAccent (*caret->getBeat()->getVoice());
    }

    bool BeatAccentToggleBase::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        auto* voice = getCaretVoice();

        if (voice == nullptr || voice->getNumNotes() == 0)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        const bool turnOn = ! hasAccent (*voice);

        for (auto& note : voice->getNotes())
        {
            auto& effect = note->getEffect();

            if (turnOn)
            {
                effect.setGhostNote (false);

                if (heavy)
                    effect.setAccentuatedNote (false);
                else
                    effect.setHeavyAccentuatedNote (false);
            }

            if (heavy)
                effect.setHeavyAccentuatedNote (turnOn);
            else
                effect.setAccentuatedNote (turnOn);
        }

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
