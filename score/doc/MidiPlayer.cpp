#include "score/doc/MidiPlayer.h"

#include "app/AppBase.h"
#include "app/MasterMixer.h"
#include "playback/audio/AudioDataPlayer.h"
#include "playback/midi/MidiChannel.h"
#include "playback/midi/MidiChannelRouter.h"
#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "playback/midi/MidiTransmitter.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/SongDoc.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Track.h"

#include <set>

namespace pvl
{
    namespace
    {
        /** The application's master mixer clock while the application's audio device runs. */
        MidiPlayer::DeviceClock applicationClock()
        {
            auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating());
            auto* manager = cmn::AppBase::getAudioDeviceManagerWithoutCreating();

            if (app == nullptr || manager == nullptr)
                return {};

            auto* device = manager->getCurrentAudioDevice();

            if (device == nullptr || ! device->isPlaying())
                return {};

            auto* mixer = &app->getMasterMixer();
            return { [mixer] { return mixer->getBlockStartSample(); }, device->getCurrentSampleRate(),
                     device->getCurrentBufferSizeSamples() };
        }

        constexpr int lastScoreChannelId = 127;
    }

    MidiPlayer::MidiPlayer (SongDoc& doc)
        : juce::Thread ("midi player"), document (doc),
          // Made at once, so that reading its state never waits for the lock a count-in holds.
          countDown (std::make_unique<MidiPlayerCountDown> (static_cast<MidiPlayerCountDown::Player&> (*this)))
    {
    }

    MidiPlayer::~MidiPlayer()
    {
        beatPlayer.stopAndClear();
        stopThread (1000);
        shutdown();
        countDown.reset();
    }

    //==============================================================================
    void MidiPlayer::createEngine (juce::AudioPlayHead* playHead, cmn::BaseRecorder* newRecorder)
    {
        recorder = newRecorder;

        if (setSequencer (std::make_shared<MidiSequencerImpl>()))
            if (setSynthesizer (std::make_shared<MidiSynthesizerImpl> (playHead, recorder)))
                resetPosition (songStartTick);
    }

    bool MidiPlayer::setSequencer (std::shared_ptr<MidiSequencer> newSequencer)
    {
        releaseSequencer();

        if (newSequencer == nullptr)
            return false;

        const juce::ScopedLock sl (playerLock);
        sequencer = std::move (newSequencer);
        sequencer->open();
        sequencer->setReceivers (getTransmitter());
        return true;
    }

    bool MidiPlayer::setSynthesizer (std::shared_ptr<MidiSynthesizer> newSynthesizer)
    {
        releaseSynthesizer();

        if (newSynthesizer == nullptr)
            return false;

        const juce::ScopedLock sl (playerLock);
        synthesizer = std::move (newSynthesizer);
        synthesizer->open();
        return true;
    }

    void MidiPlayer::endPlaybackThread()
    {
        if (isPlaying())
        {
            paused = false;
            stopPlayback();
            passActive = false;
        }

        // The thread works on the sequencer and the synthesizer without the lock: it must be gone
        // before either is released.
        stopThread (1000);
    }

    void MidiPlayer::releaseSequencer()
    {
        endPlaybackThread();
        const juce::ScopedLock sl (playerLock);

        if (sequencer != nullptr)
        {
            sequencer->close();
            sequencer.reset();
        }
    }

    void MidiPlayer::releaseSynthesizer()
    {
        endPlaybackThread();
        const juce::ScopedLock sl (playerLock);

        if (synthesizer != nullptr)
        {
            closeAllChannels();
            synthesizer->close();
            synthesizer.reset();
        }
    }

    void MidiPlayer::shutdown()
    {
        releaseSequencer();
        releaseSynthesizer();
    }

    bool MidiPlayer::isReady()
    {
        const juce::ScopedLock sl (playerLock);
        return sequencer != nullptr && sequencer->isOpen() && synthesizer != nullptr && synthesizer->isOpen();
    }

    void MidiPlayer::setDeviceClockSource (DeviceClockSource source)
    {
        const juce::ScopedLock sl (playerLock);
        clockSource = std::move (source);
    }

    void MidiPlayer::attachSequencerClock()
    {
        if (auto* impl = dynamic_cast<MidiSequencerImpl*> (sequencer.get()))
        {
            const auto clock = clockSource != nullptr ? clockSource() : applicationClock();
            impl->setSampleClock (clock.samplesPlayed, clock.sampleRate, clock.blockSize);
        }
    }

    //==============================================================================
    bool MidiPlayer::preparePlayback()
    {
        beatPlayer.stopAndClear();

        const juce::ScopedLock sl (playerLock);

        startedFromIdle = ! isPlaying();
        stopPlayback();

        if (! isReady() || document.getSong() == nullptr)
            return false;

        countDownThisPass = getCountDown().isEnabled() && restartsPending.load() < 1;
        passActive = true;
        mode.sanitisePercents();

        computeLoopTicks (true);
        syncTrackChannels (false);
        loadSequence();
        document.updateSoloState();

        const auto song = document.getSong();

        for (auto& track : song->getScoreTracks())
            sendBankAndProgram (track->getChannelId(), track->getBank(), track->getProgram());

        for (auto& track : song->getScoreTracks())
        {
            const auto level = juce::jlimit (0, 127, volumeDbToLevel (track->getVolumeDb()));
            sendTrackControllers (track->getChannelId(), juce::roundToInt (volumeScale / 10.0 * level),
                                  track->getMidiBalance(), track->getChorus(), track->getReverbSend(),
                                  track->getPhaser(), track->getTremolo());
        }

        applyTempoTrackSolo();
        sendPitchBendRange();
        getCountDown().setSpeedPercent (mode.currentPercent);
        attachSequencerClock();
        nextPassStart = -1.0;
        applyStartPosition();
        ++passCount;
        return true;
    }

    void MidiPlayer::play()
    {
        // A thread still busy with an earlier request ends first, announcing neither a stop
        // nor a start.
        if (isThreadRunning())
        {
            ++restartsPending;
            passActive = false;
            stopPlayback();
            stopThread (1000);
            --restartsPending;
        }

        if (preparePlayback())
            startThread();
        else
            resetPosition (songStartTick);
    }

    void MidiPlayer::stop (bool shouldPause)
    {
        paused = shouldPause;
        stopPlayback();
        passActive = false;
    }

    void MidiPlayer::stopPlayback()
    {
        const juce::ScopedLock sl (playerLock);

        {
            const juce::ScopedLock bl (backingLock);

            if (audioDataPlayer != nullptr)
                audioDataPlayer->stopAll();

            audioDataPlayer.reset();
        }

        if (sequencer != nullptr && sequencer->isRunning())
            sequencer->stop();
    }

    std::shared_ptr<AudioDataPlayer> MidiPlayer::getAudioDataPlayer()
    {
        const juce::ScopedLock bl (backingLock);

        if (audioDataPlayer == nullptr)
            if (const auto song = document.getSong())
                audioDataPlayer = std::make_shared<AudioDataPlayer> (*song, recorder);

        return audioDataPlayer;
    }

    void MidiPlayer::syncBackingTracks (juce::int64 tick)
    {
        const auto song = document.getSong();

        if (song == nullptr)
            return;

        const auto seconds = song->tickToSeconds (tick, true);
        int percent = 100;

        {
            const juce::ScopedLock sl (playerLock);
            percent = mode.currentPercent;
        }

        const juce::ScopedLock bl (backingLock);

        if (auto player = getAudioDataPlayer(); player != nullptr && player->hasTracks())
            player->seekAndSetRatio (seconds, percent / 100.0);
    }

    void MidiPlayer::seekBackingTracks (juce::int64 tick)
    {
        const auto song = document.getSong();

        if (song == nullptr)
            return;

        const bool playing = isPlaying();
        const auto seconds = song->tickToSeconds (tick, playing);
        const juce::ScopedLock bl (backingLock);

        if (audioDataPlayer != nullptr)
            audioDataPlayer->seek (seconds, playing);
    }

    void MidiPlayer::resetPosition (juce::int64 tick)
    {
        paused = false;
        stopPlayback();
        passActive = false;

        const juce::ScopedLock sl (playerLock);
        position = tick;
        passCount = 0;
        passPercent = 0;
        resyncPending = false;
    }

    void MidiPlayer::seek (juce::int64 tick)
    {
        position = tick;
        resyncPending = true;
    }

    void MidiPlayer::setPlayerMode (const MidiPlayerMode& newMode)
    {
        const juce::ScopedLock sl (playerLock);
        passCount = 0;
        passPercent = 0;
        mode = newMode;
        mode.sanitisePercents();

        if (! mode.loopOn)
            return;

        const auto song = document.getSong();
        const int n = song != nullptr ? song->countMeasureHeaders() : 0;

        if (mode.loopFrom < 0 || mode.loopFrom > n)
            mode.loopFrom = 0;

        if (mode.loopTo != 0 && mode.loopTo < mode.loopFrom)
            mode.loopTo = mode.loopFrom;

        if (mode.loopTo < 0 || mode.loopTo > n)
            mode.loopTo = 0;

        if (mode.loopFrom == 1)
            mode.loopFrom = 0;

        if (mode.loopTo == n)
            mode.loopTo = 0;
    }

    MidiPlayerMode MidiPlayer::getMode() const
    {
        const juce::ScopedLock sl (playerLock);
        return mode;
    }

    bool MidiPlayer::isLoopEnabled() const
    {
        const juce::ScopedLock sl (playerLock);
        return mode.loopOn;
    }

    std::pair<int, int> MidiPlayer::getLoopMeasures()
    {
        return { loopFirstMeasure.load(), loopLastMeasure.load() };
    }

    void MidiPlayer::computeLoopTicks (bool force)
    {
        const juce::ScopedLock sl (playerLock);

        if (! force && isPlaying())
            return;

        loopStartTick = songStartTick;
        loopFirstMeasure = 0;
        loopLastMeasure = 0;

        const auto song = document.getSong();

        if (! mode.loopOn || song == nullptr)
            return;

        const auto& headers = song->getMeasureHeaders();
        const int n = (int) headers.size();
        const int first = mode.loopFrom > n ? 0 : mode.loopFrom;
        const int last = mode.loopTo > n ? 0 : mode.loopTo;
        loopFirstMeasure = first;
        loopLastMeasure = last;

        if (first >= 1)
            for (auto& header : headers)
                if (header->getNumber() == first)
                {
                    loopStartTick = header->getStart();
                    break;
                }
    }

    void MidiPlayer::applyStartPosition()
    {
        const juce::ScopedLock sl (playerLock);

        if (isPlaying() && sequencer != nullptr)
        {
            if (mode.loopOn && passCount.load() < 1 && restartsPending.load() < 1)
                position = loopStartTick.load();

            if (position.load() < loopStartTick.load())
                position = loopStartTick.load();

            sequencer->setTickPosition (position.load());
        }

        resyncPending = false;
    }

    bool MidiPlayer::isPlaying()
    {
        if (passActive.load() || restartsPending.load() > 0)
            return true;

        const juce::ScopedLock sl (playerLock);
        return sequencer != nullptr && sequencer->isRunning();
    }

    bool MidiPlayer::isCountingDown()
    {
        return (countDown != nullptr && countDown->isActive()) || countDownThisPass.load();
    }

    MidiPlayerCountDown& MidiPlayer::getCountDown()
    {
        return *countDown;
    }

    int MidiPlayer::getWaitMilliseconds()
    {
        if (sequencer == nullptr)
            return 10;

        if (resyncPending.load())
        {
            applyStartPosition();
            position = sequencer->getTickPosition();
            seekBackingTracks (position.load());
        }

        position = sequencer->getTickPosition();
        return position.load() - sequencer->getTickLength() < songStartTick ? 2 : 10;
    }

    void MidiPlayer::changeSpeed (const MidiPlayerMode& newMode, const std::function<void (const MidiPlayerMode&)>& handOver)
    {
        ++restartsPending;
        const bool wereSuppressed = suppressEvents.exchange (true);

        paused = true;
        stopPlayback();
        passActive = false;
        stopThread (1000);

        if (handOver != nullptr)
            handOver (newMode);
        else
            setPlayerMode (newMode);

        {
            const juce::ScopedLock sl (playerLock);

            if (mode.loopType == 1)
                mode.currentPercent = mode.tempoPercent;
            else if (mode.loopType == 2)
                mode.currentPercent = mode.tempoPercentFrom;
        }

        if (preparePlayback())
        {
            paused = false;
            startThread();
        }
        else
        {
            resetPosition (songStartTick);
        }

        --restartsPending;

        for (int i = 0; i < 1000 && running.load() == 0 && isThreadRunning(); ++i)
            juce::Thread::sleep (10);

        suppressEvents = wereSuppressed;
    }

    //==============================================================================
    void MidiPlayer::run()
    {
        if (startedFromIdle.load())
            postPlayerEvent (1);

        running.exchange (1);

        for (;;)
        {
            beginPass();

            if (sequencer != nullptr && sequencer->isRunning())
            {
                do
                {
                    if (! isPlaying() || threadShouldExit())
                        break;

                    sleep (getWaitMilliseconds());
                }
                while (sequencer->isRunning());
            }

            if (finishPass())
                break;

            // Posted outside the player's lock: a listener may be asking the player something.
            postPlayerEvent (5);

            if (threadShouldExit())
                break;
        }

        running.exchange (0);

        if (! isPlaying())
            postPlayerEvent (2);
    }

    void MidiPlayer::beginPass()
    {
        bool loopCountDown = false;

        {
            const juce::ScopedLock sl (playerLock);
            loopCountDown = mode.loopCountDown;

            if (mode.loopOn && passCount.load() > 1)
                countDownThisPass = getCountDown().isEnabled() && restartsPending.load() < 1 && loopCountDown;
        }

        if (countDownThisPass.load())
        {
            postPlayerEvent (3);

            {
                const juce::ScopedLock sl (playerLock);
                const auto placed = getCountDown().countIn();
                nextPassStart = placed >= 0.0 ? placed : -1.0;
            }

            postPlayerEvent (4);
        }

        countDownThisPass = false;

        const juce::ScopedLock sl (playerLock);

        if (sequencer == nullptr)
            return;

        sequencer->setTrackMute (metronomeChannelId, ! isMetronomeAudible());

        if (isPlaying())
        {
            if (resyncPending.load())
                applyStartPosition();

            auto* impl = dynamic_cast<MidiSequencerImpl*> (sequencer.get());

            if (impl != nullptr && nextPassStart >= 0.0)
                impl->startAt (nextPassStart);
            else
                sequencer->start();

            syncBackingTracks (sequencer->getTickPosition());
        }

        nextPassStart = -1.0;
        tickLength = sequencer->getTickLength();
        position = sequencer->getTickPosition();
        passPercent = mode.currentPercent;
    }

    bool MidiPlayer::finishPass()
    {
        const juce::ScopedLock sl (playerLock);

        if (! isPlaying())
            return true;

        // The poll may lag the sequencer's last step: read where it ended.
        if (sequencer != nullptr && ! resyncPending.load())
            position = sequencer->getTickPosition();

        if (position.load() < tickLength.load() - endMargin)
        {
            stopPlayback();
            passActive = false;
            return true;
        }

        if (mode.loopOn)
        {
            restartLoop();
            return false;
        }

        paused = false;
        stopPlayback();
        passActive = false;
        passCount = 0;
        passPercent = 0;
        position = songStartTick;
        resyncPending = false;
        return true;
    }

    void MidiPlayer::restartLoop()
    {
        const juce::ScopedLock sl (playerLock);
        startedFromIdle = false;
        passActive = true;

        // The next pass starts where this one reached its end.
        auto* impl = dynamic_cast<MidiSequencerImpl*> (sequencer.get());
        const auto endTime = impl != nullptr ? impl->getTimeOfTick (tickLength.load()) : -1.0;

        stopPlayback();
        position = songStartTick;
        resyncPending = true;
        computeLoopTicks (true);
        ++passCount;

        if (mode.loopType == 1)
            mode.currentPercent = mode.tempoPercent;
        else if (mode.loopType == 2)
            mode.currentPercent = juce::jmin (mode.tempoPercentTo, mode.currentPercent + mode.tempoPercentInc);

        mode.currentPercent = juce::jmax (MidiPlayerMode::minPercent, mode.currentPercent);

        if (sequencer != nullptr && sequencer->tempoPercent != juce::jlimit (1, maxSequencerPercent, mode.currentPercent))
        {
            loadSequence();
            sendPitchBendRange();
            getCountDown().setSpeedPercent (mode.currentPercent);
        }

        applyStartPosition();
        nextPassStart = endTime;
    }

    void MidiPlayer::loadSequence()
    {
        const juce::ScopedLock sl (playerLock);
        const auto song = document.getSong();

        if (sequencer == nullptr || song == nullptr)
            return;

        MidiSequenceParser parser (song, {}, MidiSequenceParser::metronomeClicks, {});
        parser.setMetronomeChannelId (metronomeChannelId);
        parser.setSpeedPercent (mode.currentPercent);
        parser.setLoopRange (loopFirstMeasure.load(), loopLastMeasure.load());

        std::vector<int> ids { tempoChannelId };
        getChannelRouter()->getChannelIds (ids);

        const auto handler = sequencer->createSequenceHandler (ids);
        parser.parse (*handler);
        sequencer->sortEvents();
        tempoTrackId = parser.getTempoTrackId();
        sequencer->tempoPercent = juce::jlimit (1, maxSequencerPercent, mode.currentPercent);
    }

    //==============================================================================
    void MidiPlayer::syncTrackChannels (bool closeAll)
    {
        const juce::ScopedLock sl (playerLock);
        const auto song = document.getSong();
        const auto router = getChannelRouter();

        if (synthesizer == nullptr || song == nullptr)
            return;

        const auto countDownId = getCountDownChannelId();
        std::vector<int> ids;
        router->getChannelIds (ids);

        auto hasScoreTrack = [&song] (int id)
        {
            for (auto& track : song->getScoreTracks())
                if (track->getChannelId() == id)
                    return true;

            return false;
        };

        for (auto id : ids)
        {
            const auto channel = router->getChannel (id);

            if (channel == nullptr)
                continue;

            const bool special = id == metronomeChannelId || id == countDownId;
            const bool keep = (special || (! closeAll && hasScoreTrack (id))) && synthesizer->hasChannelGraph (channel);

            if (! keep)
            {
                synthesizer->closeChannel (channel);
                router->removeChannel (id);
            }
        }

        ids.clear();
        router->getChannelIds (ids);
        const std::set<int> held (ids.begin(), ids.end());

        // Ids a new track may not take: those held and those other tracks carry.
        std::set<int> taken (held);

        for (auto& track : song->getScoreTracks())
            if (track->getChannelId() >= 1)
                taken.insert (track->getChannelId());

        for (auto& track : song->getScoreTracks())
        {
            if (track->getChannelId() < 1)
            {
                int id = -1;

                for (int candidate = 1; candidate <= lastScoreChannelId; ++candidate)
                    if (taken.count (candidate) == 0)
                    {
                        id = candidate;
                        break;
                    }

                track->setChannelId (id);

                if (id > 0)
                    taken.insert (id);
            }

            const auto id = track->getChannelId();

            if (id < 1 || held.count (id) != 0)
                continue;

            if (auto channel = synthesizer->openChannel (track))
                router->setChannel (id, std::move (channel));
        }

        if (held.count (metronomeChannelId) == 0 && song->getMetronomeTrack() != nullptr)
            if (auto channel = synthesizer->openChannel (song->getMetronomeTrack()))
                router->setChannel (metronomeChannelId, std::move (channel));

        if (song->getCountInTrack() != nullptr && countDownId >= 0 && held.count (countDownId) == 0)
            if (auto channel = synthesizer->openChannel (song->getCountInTrack()))
                router->setChannel (countDownId, std::move (channel));

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                for (auto& parameter : scoreTrack->getChannelParams())
                    if (parameter != nullptr)
                        sendTrackParameter (*scoreTrack, *parameter);
    }

    void MidiPlayer::sendTrackParameter (const Track& track, const ChannelInfoParam& parameter)
    {
        getTransmitter()->trackParameter (track.getChannelId(), parameter.getName(), parameter.getValue());
    }

    void MidiPlayer::closeAllChannels()
    {
        const juce::ScopedLock sl (playerLock);
        const auto router = getChannelRouter();
        std::vector<int> ids;
        router->getChannelIds (ids);

        for (auto id : ids)
        {
            if (auto channel = router->getChannel (id); channel != nullptr && synthesizer != nullptr)
                synthesizer->closeChannel (channel);

            router->removeChannel (id);
        }
    }

    void MidiPlayer::resetChannels()
    {
        closeAllChannels();
        syncTrackChannels (false);
    }

    void MidiPlayer::sendBankAndProgram (int id, int bank, int program)
    {
        const auto t = getTransmitter();

        if (bank <= 128)
            t->controller (id, 0, bank);

        if (program < 128)
            t->programChange (id, program);
    }

    void MidiPlayer::sendTrackControllers (int id, int volume, int pan, int chorus, int reverb, int phaser, int tremolo)
    {
        const auto t = getTransmitter();
        t->controller (id, 7, volume);
        t->controller (id, 10, pan);
        t->controller (id, 93, chorus);
        t->controller (id, 91, reverb);
        t->controller (id, 95, phaser);
        t->controller (id, 92, tremolo);
        t->controller (id, 11, 127);
    }

    void MidiPlayer::sendPitchBendRange()
    {
        const auto song = document.getSong();

        if (song == nullptr)
            return;

        const auto t = getTransmitter();

        for (auto& track : song->getScoreTracks())
        {
            const auto id = track->getChannelId();
            t->controller (id, 101, 0);
            t->controller (id, 100, 0);
            t->controller (id, 6, 12);
            t->controller (id, 38, 0);
        }
    }

    void MidiPlayer::applyTrackMuteSolo (const Track& track)
    {
        const juce::ScopedLock sl (playerLock);

        if (sequencer != nullptr)
        {
            sequencer->setTrackMute (track.getChannelId(), track.isMuted());
            sequencer->setTrackSolo (track.getChannelId(), track.isSolo());
        }
    }

    void MidiPlayer::applyTempoTrackSolo()
    {
        const juce::ScopedLock sl (playerLock);

        if (sequencer != nullptr)
            sequencer->setTrackSolo (tempoTrackId, anySolo);
    }

    void MidiPlayer::setAnySolo (bool shouldBeAnySolo)
    {
        const juce::ScopedLock sl (playerLock);
        anySolo = shouldBeAnySolo;

        if (const auto song = document.getSong())
        {
            for (auto& track : song->getScoreTracks())
            {
                track->applyAnySolo (anySolo);
                applyTrackMuteSolo (*track);
            }

            if (song->getMetronomeTrack() != nullptr)
                applyTrackMuteSolo (*song->getMetronomeTrack());
        }

        applyTempoTrackSolo();
    }

    std::shared_ptr<MidiChannelRouter> MidiPlayer::getChannelRouter()
    {
        const juce::ScopedLock sl (playerLock);

        if (channelRouter == nullptr)
            channelRouter = std::make_shared<MidiChannelRouter>();

        return channelRouter;
    }

    std::shared_ptr<MidiTransmitter> MidiPlayer::getTransmitter()
    {
        const juce::ScopedLock sl (playerLock);

        if (transmitter == nullptr)
        {
            transmitter = std::make_shared<MidiTransmitter>();
            transmitter->addReceiver (getChannelRouter().get());
        }

        return transmitter;
    }

    int MidiPlayer::getCountDownChannelId() const
    {
        const auto& song = document.getSong();
        return song != nullptr && song->getCountInTrack() != nullptr ? song->getCountInTrack()->getChannelId() : 1000;
    }

    bool MidiPlayer::isMetronomeAudible() const
    {
        const auto& song = document.getSong();
        const auto track = song != nullptr ? song->getMetronomeTrack() : nullptr;
        return track != nullptr && ! track->isMuted() && ! track->isSilencedBySolo();
    }

    //==============================================================================
    //==============================================================================
    void MidiPlayer::auditionBeat (const Beat* beat)
    {
        beatPlayer.stopAndClear();

        if (passActive.load() || restartsPending.load() > 0)
            return;

        if (beat != nullptr && (sequencer == nullptr || ! sequencer->isRunning()))
            beatPlayer.playBeat (beat);
    }

    void MidiPlayer::auditionNotes (ScoreTrack* track, const std::vector<std::shared_ptr<Note>>& notes,
                                    juce::int64 holdMs, int delayMs)
    {
        beatPlayer.stopAndClear();

        if (isPlaying() || track == nullptr || notes.empty())
            return;

        beatPlayer.playNoteList (track, notes, holdMs, delayMs);
    }

    void MidiPlayer::addPlayerListener (EventListener* listener)
    {
        if (auto* commands = document.findCommands())
            commands->addPlayerListener (listener);
    }

    void MidiPlayer::removePlayerListener (EventListener* listener)
    {
        if (auto* commands = document.findCommands())
            commands->removePlayerListener (listener);
    }

    void MidiPlayer::postPlayerEvent (int kind)
    {
        if (! suppressEvents.load())
            if (auto* commands = document.findCommands())
                commands->postPlayerEvent (kind);
    }

    //==============================================================================
    std::shared_ptr<Song> MidiPlayer::getSong()
    {
        return document.getSong();
    }

    double MidiPlayer::getClockTime()
    {
        if (auto* impl = dynamic_cast<MidiSequencerImpl*> (sequencer.get()))
            return impl->getClockTime();

        return juce::Time::getMillisecondCounterHiRes();
    }

    juce::int64 MidiPlayer::getStampOfTime (double clockMilliseconds)
    {
        if (auto* impl = dynamic_cast<MidiSequencerImpl*> (sequencer.get()))
            return impl->getStampOfTime (clockMilliseconds);

        return -1;
    }
}
