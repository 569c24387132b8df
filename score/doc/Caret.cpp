#include "score/doc/Caret.h"

#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl
{
    Caret::Caret (SongDoc& doc)
        : document (doc)
    {
    }

    Caret::~Caret() = default;

    //==============================================================================
    void Caret::setVelocity (int newVelocity)
    {
        const juce::ScopedLock sl (lock);
        velocity = newVelocity;
    }

    void Caret::setPosition (int trackNumber, juce::int64 newTick, int newString, int newVelocity)
    {
        const juce::ScopedLock sl (lock);
        velocity = newVelocity;

        const auto song = document.getSong();
        std::shared_ptr<ScoreTrack> newTrack;

        if (song != nullptr)
        {
            newTrack = std::dynamic_pointer_cast<ScoreTrack> (song->getTrackByNumber (trackNumber));

            if (newTrack == nullptr)
                for (auto& t : song->getScoreTracks())
                    if ((newTrack = std::dynamic_pointer_cast<ScoreTrack> (t)) != nullptr)
                        break;
        }

        track = newTrack;
        measure.reset();
        beat = nullptr;
        note.reset();
        tick = newTick;

        if (track == nullptr)
            return;

        measure = track->getMeasureAtTick (newTick);

        if (measure == nullptr)
            measure = track->getMeasure (0);

        if (measure != nullptr)
        {
            tick = measure->getHeader()->getStart();

            for (auto& b : measure->getBeats())
            {
                if (beat == nullptr || b->getStart() <= newTick)
                    beat = b.get();

                if (b->getStart() > newTick)
                    break;
            }

            if (beat != nullptr)
                tick = beat->getStart();
        }

        const int numStrings = track->getNumStrings();
        string = juce::jlimit (1, juce::jmax (1, numStrings), newString);

        if (beat != nullptr)
            if (auto* v = beat->getVoice (voice))
                for (auto& n : v->getNotes())
                    if (n->getString() == string)
                        note = n;
    }

    void Caret::setPositionLocked (int trackNumber, juce::int64 newTick, int newString)
    {
        const juce::ScopedLock sl (lock);
        setPosition (trackNumber, newTick, newString, velocity);
    }

    void Caret::followPlayer()
    {
        const juce::ScopedLock sl (lock);
        juce::int64 scoreTick = 0;

        if (document.findPlayedMeasure (document.getMidiPlayer().getPosition(), &scoreTick, nullptr) == nullptr)
            return;

        setPosition (track != nullptr ? track->getNumber() : 1, scoreTick, string, velocity);
        changed = true;
    }

    int Caret::getValidStringNumber() const
    {
        if (track != nullptr)
            for (auto& s : track->getStrings())
                if (s->getNumber() == string)
                    return string;

        return 1;
    }
}
