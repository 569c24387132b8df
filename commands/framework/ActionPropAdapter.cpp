#include "commands/framework/ActionPropAdapter.h"

#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

namespace pvl
{
    ActionPropAdapter::ActionPropAdapter (SongDoc* doc, int actionId, juce::Component* hostComponent)
        : document (doc), boundActionId (actionId), host (hostComponent)
    {
        if (document != nullptr)
        {
            auto& bus = document->getEventManager();
            bus.addListener (EventBase::updateType, this);
            bus.addListener (EventBase::postExecutionType, this);
        }
    }

    ActionPropAdapter::~ActionPropAdapter()
    {
        if (document != nullptr)
        {
            auto& bus = document->getEventManager();
            bus.removeListener (EventBase::postExecutionType, this);
            bus.removeListener (EventBase::updateType, this);
        }

        measure.reset();
        note.reset();
    }

    void ActionPropAdapter::onEvent (EventBase& event)
    {
        if (event.getType() == EventBase::updateType)
        {
            if (auto* update = dynamic_cast<UpdateEvent*> (&event); update != nullptr && update->getKind() == UpdateEvent::caretChanged)
                refresh (false);
        }
        else if (event.getType() == EventBase::postExecutionType)
        {
            if (auto* executed = dynamic_cast<ActionEvent*> (&event))
            {
                const bool wasBound = executed->getActionId() == boundActionId;
                onActionExecuted (wasBound);

                if (! wasBound)
                    onOtherActionExecuted (executed->getActionId());
            }
        }
    }

    void ActionPropAdapter::refresh (bool force)
    {
        if (document == nullptr)
            return;

        auto caret = document->getCaret();

        if (caret == nullptr)
            return;

        auto& manager = document->getActionManager();
        const bool isEnabled = manager.isActionEnabled (boundActionId);
        const bool isTicked = manager.isActionChecked (boundActionId);
        bool stateChanged = false;

        if ((isEnabled ? 1 : 0) != enabled || (isTicked ? 1 : 0) != ticked)
        {
            enabled = isEnabled ? 1 : 0;
            ticked = isTicked ? 1 : 0;
            stateChanged = true;
        }

        const bool all = stateChanged || force;

        if (caret->getMeasure() != measure || all)
        {
            measure = caret->getMeasure();
            onMeasureChanged (*caret, isEnabled, isTicked);
        }

        if (caret->getBeat() != beat || all)
        {
            beat = caret->getBeat();
            onBeatChanged (*caret, beat, isEnabled, isTicked);
        }

        if (caret->getNote() != note || all)
        {
            note = caret->getNote();
            onNoteChanged (note, isEnabled, isTicked);
        }

        // The beat's own duration when its voice holds notes, else the one new notes get.
        auto* currentBeat = caret->getBeat();
        auto* voice = currentBeat != nullptr ? currentBeat->getVoice (caret->getVoiceIndex()) : nullptr;
        const auto& current = voice != nullptr && ! voice->isEmpty() && ! voice->getNotes().empty()
                                ? currentBeat->getDuration()
                                : caret->getCurrentDuration();

        if (! current.equals (duration) || all)
        {
            duration = current;
            onDurationChanged (duration, isEnabled, isTicked);
        }

        if (voice != nullptr)
            caret->setVelocity (voice->getVelocity());

        if (caret->getVelocity() != velocity || all)
        {
            velocity = caret->getVelocity();
            onVelocityChanged (velocity, isEnabled, isTicked);
        }
    }

    void ActionPropAdapter::focusScoreView()
    {
        if (document == nullptr)
            return;

        // The document has no score view to focus yet; building its editors is all there is.
        document->createEditorsIfMissing();
    }

    void ActionPropAdapter::onMeasureChanged (Caret&, bool, bool)                              {}
    void ActionPropAdapter::onBeatChanged (Caret&, Beat*, bool, bool)                          {}
    void ActionPropAdapter::onDurationChanged (const Duration&, bool, bool)                    {}
    void ActionPropAdapter::onVelocityChanged (int, bool, bool)                                {}
    void ActionPropAdapter::onNoteChanged (const std::shared_ptr<Note>&, bool, bool)           {}

    void ActionPropAdapter::onActionExecuted (bool wasBoundAction)
    {
        refresh (wasBoundAction);
    }

    void ActionPropAdapter::onOtherActionExecuted (int) {}
}
