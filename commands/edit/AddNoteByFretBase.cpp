#include "commands/edit/AddNoteByFretBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    AddNoteByFretBase::AddNoteByFretBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                          int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int fretDigit)
        : EditActionBase (doc, name, description, id, flags, defaultKey), fret (fretDigit)
    {
    }

    namespace
    {
        /** The last fret entry, shared by every fret-entry command of the process. */
        struct EntryMemory
        {
            int value = 0;
            juce::int64 position = 0;
            int string = 0;
            juce::int64 time = 0;
        };

        EntryMemory& entryMemory()
        {
            static EntryMemory memory;
            return memory;
        }

        AddNoteByFretBase::Clock& entryClock()
        {
            static AddNoteByFretBase::Clock clock;
            return clock;
        }

        juce::int64 nowMs()
        {
            if (auto& clock = entryClock())
                return clock();

            return (juce::int64) juce::Time::getMillisecondCounterHiRes();
        }
    }

    void AddNoteByFretBase::setClock (Clock clock)
    {
        entryClock() = std::move (clock);
    }

    void AddNoteByFretBase::resetEntryMemory()
    {
        entryMemory() = {};
    }

    std::shared_ptr<AddNoteByFretBase::ActionContext> AddNoteByFretBase::makeContext() const
    {
        return std::make_shared<ActionContext> (getId(), fret, true);
    }

    bool AddNoteByFretBase::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        // Frets are typed on the tablature staff: nothing happens while it is hidden.
        if (getDocument() == nullptr || (getDocument()->getViewStyleFlags() & 0x8) == 0)
            return false;

        if (redoRecorded (*context))
            return true;

        const int digit = fret;
        const auto caret = getCaret();

        if (caret == nullptr || digit < 0 || digit > 9 || isTrackLocked())
            return false;

        const auto& track = caret->getTrack();

        if (track == nullptr || track->getInstrument() == 0 || track->isCollapsed() || caret->getMeasure() == nullptr)
            return false;

        const int string = caret->getStringNumber();
        const auto& strings = track->getStrings();

        if (std::none_of (strings.begin(), strings.end(), [string] (auto& s) { return s->getNumber() == string; }))
            return false;

        auto& memory = entryMemory();
        const auto position = caret->getTick();
        const auto now = nowMs();
        int value = digit;

        if (position == memory.position && string == memory.string && memory.value >= 1 && memory.value <= 9
             && now < memory.time + twoDigitWindowMs)
        {
            const int combined = memory.value * 10 + digit;

            if (combined < 40)
                value = combined;
        }

        if (caret->getNote() != nullptr && caret->getNote()->getFret() == value)
            return false;

        auto& measures = *getMeasureManager();
        const auto beat = measures.findBeatAtTick (caret->getMeasure().get(), position);

        if (beat == nullptr)
            return false;

        memory = { value, position, string, now };

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        auto note = getSongFactory()->createNote();
        note->setFret (value);
        note->setString (string);
        const int voiceIndex = caret->getVoiceIndex();
        inheritAccent (beat.get(), voiceIndex, *note);
        measures.addNote (beat, note, caret->getCurrentDuration(), beat->getStart(), voiceIndex);

        caret->setPositionLocked (track->getNumber(), beat->getStart(), string);
        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;

        if (auto* c = dynamic_cast<ActionContext*> (context.get()); c != nullptr && c->audition)
            if (auto* b = caret->getBeat())
                auditionBeat (b->getShared());

        return true;
    }
}
