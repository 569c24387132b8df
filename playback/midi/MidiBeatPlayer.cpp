#include "playback/midi/MidiBeatPlayer.h"

#include "playback/midi/MidiTransmitter.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Voice.h"

namespace pvl
{
    namespace
    {
        /** The string argument of a note event that belongs to no string. */
        constexpr int noString = -1;
    }

    MidiBeatPlayer::MidiBeatPlayer (Owner& o)
        : juce::Thread ("midi_beat_player"), owner (o)
    {
    }

    MidiBeatPlayer::~MidiBeatPlayer()
    {
        stopThread (stopWaitMs);
        clear();
    }

    void MidiBeatPlayer::clear()
    {
        track = nullptr;
        notes.clear();
        beat.reset();
    }

    void MidiBeatPlayer::stopAndClear()
    {
        if (isThreadRunning())
            stopThread (stopWaitMs);

        clear();
    }

    void MidiBeatPlayer::playBeat (const Beat* newBeat)
    {
        if (newBeat == nullptr)
            return;

        stopAndClear();

        auto* measure = newBeat->getMeasure();
        auto* newTrack = measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;

        if (newTrack == nullptr)
            return;

        track = newTrack;

        if (auto* voice = newBeat->getVoice (0))
            notes = voice->getNotes();

        holdMs = beatHoldMs;
        delayMs = 0;

        for (auto& b : measure->getBeats())
            if (b.get() == newBeat)
                beat = b;

        if (beat == nullptr)
        {
            clear();
            return;
        }

        owner.syncTrackChannels (false);
        startThread();
    }

    void MidiBeatPlayer::playNoteList (ScoreTrack* newTrack, const std::vector<std::shared_ptr<Note>>& newNotes,
                                       juce::int64 newHoldMs, int newDelayMs)
    {
        if (newTrack == nullptr || newNotes.empty())
            return;

        stopAndClear();
        holdMs = newHoldMs;
        delayMs = newDelayMs;
        track = newTrack;
        notes = newNotes;
        owner.syncTrackChannels (false);
        startThread();
    }

    void MidiBeatPlayer::run()
    {
        if (! threadShouldExit() && ! notes.empty() && track != nullptr)
            playNotes (*track, notes, holdMs, delayMs);

        clear();
    }

    void MidiBeatPlayer::playNotes (ScoreTrack& t, const std::vector<std::shared_ptr<Note>>& list, juce::int64 hold, int delay)
    {
        const auto transmitter = owner.getTransmitter();

        if (transmitter == nullptr)
            return;

        const int id = t.getChannelId();
        const int level = juce::jlimit (0, 127, volumeDbToLevel (t.getVolumeDb()));
        const int volume = juce::roundToInt (owner.getVolumeScale() / 10.0 * level);

        struct Sounding { int key, velocity; };
        std::vector<Sounding> keys;

        for (auto& n : list)
        {
            int open = 0;
            bool onString = false;

            if (n->getString() > 0)
                for (auto& s : t.getStrings())
                    if (s->getNumber() == n->getString())
                    {
                        open = s->getTuning();
                        onString = true;
                    }

            const int key = (onString ? open : 0) + n->getFret() + t.getOffset();
            const int velocity = n->getVoice() != nullptr ? n->getVoice()->getVelocity() : defaultVelocity;
            keys.push_back ({ key, velocity });
        }

        if (threadShouldExit())
            return;

        transmitter->controller (id, 0, t.getBank());
        transmitter->controller (id, 7, volume);
        transmitter->controller (id, 10, t.getMidiBalance());
        transmitter->controller (id, 93, t.getChorus());
        transmitter->controller (id, 91, t.getReverbSend());
        transmitter->controller (id, 95, t.getPhaser());
        transmitter->controller (id, 92, t.getTremolo());
        transmitter->programChange (id, t.getProgram());

        // Each pause is measured from the first note-on, so that a late wake-up does not push
        // every later note back.
        const auto firstOn = juce::Time::getMillisecondCounterHiRes();
        int pauses = 0;

        for (auto& k : keys)
        {
            transmitter->noteOn (id, k.key, k.velocity, noString, false);

            if (delay > 0)
            {
                const auto due = firstOn + (double) ++pauses * delay;

                for (auto now = juce::Time::getMillisecondCounterHiRes(); now < due && ! threadShouldExit();
                     now = juce::Time::getMillisecondCounterHiRes())
                    wait (juce::jmax (1, (int) (due - now)));

                if (threadShouldExit())
                {
                    transmitter->allNotesOff();
                    return;
                }
            }
        }

        wait ((int) juce::jlimit ((juce::int64) 0, (juce::int64) std::numeric_limits<int>::max(), hold));

        if (threadShouldExit())
        {
            transmitter->allNotesOff();
            return;
        }

        for (auto& k : keys)
            transmitter->noteOff (id, k.key, k.velocity, noString, false);
    }
}
