#include "commands/framework/ActionCaretState.h"

#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/ScoreTrack.h"

namespace pvl
{
    ActionCaretState::ActionCaretState (SongDoc& doc)
        : document (&doc)
    {
        const auto& caret = doc.getCaret();
        const juce::ScopedLock sl (caret->getLock());

        if (const auto& track = caret->getTrack())
            trackNumber = track->getNumber();

        position = caret->getTick();
        velocity = caret->getVelocity();
        stringNumber = caret->getValidStringNumber();
        duration = caret->getCurrentDuration();
    }

    ActionCaretState::~ActionCaretState() = default;

    void ActionCaretState::restore() const
    {
        if (document == nullptr)
            return;

        const auto& caret = document->getCaret();
        const juce::ScopedLock sl (caret->getLock());
        caret->setPosition (trackNumber, position, stringNumber, velocity);

        caret->getCurrentDuration() = duration;
    }
}
