#include "commands/framework/ActionBase.h"

#include "commands/framework/ActionContextBase.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "commands/undo/UndoableMeasureRemove.h"
#include "app/AppBase.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl
{
    ActionBase::ActionBase (SongDoc* doc, const juce::String& actionName, const juce::String& actionDescription,
                            int actionId, juce::uint32 actionFlags, const juce::KeyPress& key)
        : document (doc), id (actionId), flags (actionFlags),
          name (actionName), description (actionDescription), defaultKey (key)
    {
    }

    ActionBase::~ActionBase() = default;

    //==============================================================================
    juce::String ActionBase::getName() const            { return name; }
    juce::String ActionBase::getDescription() const     { return description; }
    bool ActionBase::isEnabled() const                  { return true; }
    bool ActionBase::isChecked() const                  { return false; }
    bool ActionBase::needsViewRefresh() const           { return true; }
    void ActionBase::undo (const std::shared_ptr<ActionContextBase>&) {}

    bool ActionBase::run (const std::shared_ptr<ActionContextBase>& context)
    {
        const juce::ScopedLock sl (lock);

        if (hasFlag (keepsCaret) && document != nullptr && context != nullptr)
            context->captureCaret (*document);

        return execute (context);
    }

    void ActionBase::revert (const std::shared_ptr<ActionContextBase>& context)
    {
        const juce::ScopedLock sl (lock);
        undo (context);

        if (hasFlag (keepsCaret) && document != nullptr && context != nullptr)
            context->restoreCaret (*document);
    }

    //==============================================================================
    bool ActionBase::isTrackLocked() const
    {
        if (document == nullptr)
            return false;

        const auto& track = document->getCaret()->getTrack();

        if (track == nullptr || ! track->isLocked())
            return false;

        const auto text = juce::String ("Track \"_TN_\" is locked and can't be changed. "
                                        "Turn off Track Lock button to change its content.")
                              .replace ("_TN_", track->getName());

        juce::MessageManager::callAsync ([text]
        {
            cmn::AppBase::showInfoAsync (dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating()), text);
        });
        return true;
    }

    bool ActionBase::moveCaretToPosition (juce::int64 tick)
    {
        if (document == nullptr)
            return false;

        const auto& caret = document->getCaret();
        const auto track = caret->getTrack();

        if (track == nullptr)
            return false;

        caret->setPositionLocked (track->getNumber(), tick, caret->getValidStringNumber());
        document->notifyCaretChanged (true, true);
        return true;
    }

    void ActionBase::moveCaretToMeasure (const std::shared_ptr<Measure>& measure)
    {
        if (measure != nullptr)
            moveCaretToPosition (measure->getHeader()->getStart());
    }

    bool ActionBase::goToMeasure (int measureNumber)
    {
        const auto song = getSong();

        if (song == nullptr)
            return false;

        const auto header = document->getSongManager()->findMeasureHeader (song.get(), measureNumber);

        if (header == nullptr)
            return false;

        if (! document->isPlaying())
            return moveCaretToPosition (header->getStart());

        document->seekToMeasure (header, true);
        return true;
    }

    void ActionBase::auditionBeat (const std::shared_ptr<Beat>& beat)
    {
        if (document == nullptr)
            return;

        bool allowed = true;

        if (beat != nullptr)
            if (auto* measure = beat->getMeasure())
                if (auto* track = measure->getTrack())
                    allowed = ! (track->hasTrackCapability (Track::MuteSolo) && track->isMuted());

        if (! allowed || ! document->isAuditionEnabled() || document->isPlaying())
            return;

        document->playBeatAsync (beat);
    }

    void ActionBase::inheritAccent (const Beat* beat, int voiceIndex, Note& newNote)
    {
        if (beat == nullptr || voiceIndex != 0)
            return;

        const auto* voice = beat->getVoice (voiceIndex);

        if (voice == nullptr)
            return;

        bool heavy = false, accented = false;

        for (auto& note : voice->getNotes())
        {
            heavy = heavy || note->getEffect().isHeavyAccentuatedNote();
            accented = accented || note->getEffect().isAccentuatedNote();
        }

        auto& effect = newNote.getEffect();

        if (heavy)
        {
            effect.setHeavyAccentuatedNote (true);
            effect.setAccentuatedNote (false);
            effect.setGhostNote (false);
        }
        else if (accented)
        {
            effect.setAccentuatedNote (true);
            effect.setGhostNote (false);
            effect.setHeavyAccentuatedNote (false);
        }
    }

    //==============================================================================
    void ActionBase::postMeasureUpdate (int measureNumber)
    {
        if (document != nullptr)
            document->postMeasureUpdate (measureNumber);
    }

    void ActionBase::refreshSong()
    {
        if (document != nullptr)
            document->rebuildPlaybackMap();
    }

    void ActionBase::updateViews (int viewFlags)
    {
        if (document != nullptr)
            document->updateViews (viewFlags);
    }

    void ActionBase::syncTrackChannels()
    {
        if (document != nullptr)
            document->syncTrackChannels();
    }

    void ActionBase::markModified()
    {
        if (document != nullptr)
            document->setChanged (true);
    }

    void ActionBase::postVornTrackRepaint()
    {
        if (document != nullptr)
            document->postUpdateEvent (UpdateEvent::vornTrackRepaint, true);
    }

    //==============================================================================
    std::shared_ptr<UndoableMacro> ActionBase::removeSegmentMeasures (const SongSegment& selection)
    {
        const auto song = getSong();

        if (song == nullptr || song->countMeasureHeaders() == 0)
            return {};

        const auto [first, last] = selection.getNumberRange();
        const int numMeasures = song->countMeasureHeaders();
        int removeFirst = first, removeLast = last, clearNumber = 0;

        // The song keeps at least one measure: a selection of all of them clears the first.
        if (last - first + 1 == numMeasures)
        {
            clearNumber = first;
            removeFirst = numMeasures == 1 ? 0 : first + 1;
            removeLast = numMeasures == 1 ? 0 : last;
        }

        auto macro = std::make_shared<UndoableMacro> (*document);

        if (removeFirst != 0 && removeLast != 0)
        {
            auto& caret = *document->getCaret();
            const auto& caretMeasure = caret.getMeasure();
            const int caretMeasureNumber = caretMeasure != nullptr ? caretMeasure->getHeader()->getNumber() : 1;

            auto record = std::make_shared<UndoableMeasureRemove> (*document, removeFirst, removeLast);
            document->getSongManager()->removeMeasures (song.get(), removeFirst, removeLast);
            refreshSong();
            updateViews (0);

            if (song->countMeasureHeaders() < caretMeasureNumber)
                if (const auto& track = caret.getTrack())
                    if (auto lastMeasure = track->getMeasure (track->getNumMeasures() - 1))
                        caret.setPositionLocked (track->getNumber(), lastMeasure->getHeader()->getStart(), 1);

            record->storeCaretAfter();
            macro->addEdit (record);
        }

        if (clearNumber != 0)
        {
            if (auto cleared = clearSegmentMeasures (*selection.subSegment (clearNumber, clearNumber)))
                macro->addEdit (cleared);
        }

        if (macro->isEmpty())
            return {};

        macro->storeCaretAfter();
        return macro;
    }

    std::shared_ptr<UndoableMacro> ActionBase::clearSegmentMeasures (const SongSegment& selection)
    {
        if (document == nullptr)
            return {};

        SongSegment::MeasureList measures;
        selection.collectMeasures (measures);

        const bool allEmpty = std::all_of (measures.begin(), measures.end(),
                                           [] (const auto& m) { return m->getNumBeats() == 0; });

        if (measures.empty() || allEmpty)
            return {};

        auto macro = std::make_shared<UndoableMacro> (*document);

        for (auto& measure : measures)
        {
            if (auto record = UndoableMeasureGeneric::create (*document, measure))
            {
                measure->dropLayoutCache();
                measure->clearBeats();
                record->storeNewState (measure);
                macro->addEdit (record);
            }
        }

        if (macro->isEmpty())
            return {};

        refreshSong();
        updateViews (0);
        macro->storeCaretAfter();
        return macro;
    }

    //==============================================================================
    std::shared_ptr<Song> ActionBase::getSong() const
    {
        return document != nullptr ? document->getSong() : nullptr;
    }

    std::shared_ptr<SongManager> ActionBase::getSongManager() const
    {
        return document != nullptr ? document->getSongManager() : nullptr;
    }

    SongFactory* ActionBase::getSongFactory() const
    {
        return document != nullptr ? &document->getSongFactory() : nullptr;
    }

    MeasureManager* ActionBase::getMeasureManager() const
    {
        if (document == nullptr || document->getSongManager() == nullptr)
            return nullptr;

        return &document->getSongManager()->getMeasureManager();
    }

    std::shared_ptr<Caret> ActionBase::getCaret() const
    {
        return document != nullptr ? document->getCaret() : nullptr;
    }
}
