#include "score/doc/Transport.h"

#include "score/doc/EditorManager.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/PlayedMeasure.h"
#include "score/model/Song.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    namespace
    {
        /** The redraw kind that tells the views the playing measure changed. */
        constexpr int playingMeasureRedraw = 3;

        constexpr int stopWaitMs = 1000;
    }

    Transport::Transport (SongDoc& doc)
        : juce::Thread ("transport thread"),
          screenSaverWasEnabled (juce::Desktop::isScreenSaverEnabled()),
          document (&doc)
    {
    }

    Transport::~Transport()
    {
        stopRefresh();

        document = nullptr;
        savedMode.reset();
    }

    //==============================================================================
    void Transport::playPause()
    {
        auto& player = document->getMidiPlayer();
        startedPlayback = true;

        if (player.isPlaying())
        {
            pause();
            return;
        }

        if (! player.isPaused())
            playStartTick = player.getPosition();

        applySelectionLoop();

        auto mode = player.getMode();

        if (mode.loopType == 1)
            mode.currentPercent = mode.tempoPercent;
        else if (mode.loopType == 2)
            mode.currentPercent = mode.tempoPercentFrom;

        player.setPlayerMode (mode);

        // Prepares the pass and starts the player's thread (ending quietly one that is still
        // leaving after a pause); on failure the position goes back to the song's start.
        player.play();

        publishPlayHead();
    }

    void Transport::applySelectionLoop()
    {
        const auto& selection = document->getEditorCache().getMeasureSelection();

        if (selection.empty())
            return;

        const auto& first = selection.front();
        const auto& last = selection.back();

        if (first == nullptr || last == nullptr || first->getHeader() == nullptr || last->getHeader() == nullptr)
            return;

        const int from = first->getHeader()->getNumber();
        const int to = last->getHeader()->getNumber();

        if (from <= 0 || to <= 0)
            return;

        auto& player = document->getMidiPlayer();
        const auto current = player.getMode();

        if (savedMode == nullptr)
            savedMode = std::make_shared<MidiPlayerMode> (current);

        auto loop = current;
        loop.loopOn = true;
        loop.loopFrom = from;
        loop.loopTo = to;
        player.setPlayerMode (loop);
    }

    void Transport::pause()
    {
        restoreSavedMode();
        document->getMidiPlayer().stop (true);
        publishPlayHead();
    }

    void Transport::stop()
    {
        auto& player = document->getMidiPlayer();
        const bool wasBusy = player.isPlaying();

        startedPlayback = false;
        restoreSavedMode();
        player.resetPosition (playStartTick.load());

        if (! wasBusy)
            snapPlayPosition();

        publishPlayHead();
    }

    void Transport::restoreSavedMode()
    {
        if (savedMode == nullptr)
            return;

        const auto mode = *savedMode;
        savedMode.reset();
        document->getMidiPlayer().setPlayerMode (mode);
    }

    //==============================================================================
    void Transport::seekToMeasure (const std::shared_ptr<MeasureHeader>& header, bool moveCaret)
    {
        if (header == nullptr)
            return;

        auto& player = document->getMidiPlayer();

        if (player.isPlaying())
        {
            auto& cache = document->getEditorCache();

            {
                const juce::ScopedLock sl (document->getDocumentLock());
                cache.invalidate();
                cache.refresh();
            }

            if (const auto playing = cache.getPlayingMeasure(); playing != nullptr && playing->getHeader() != nullptr
                                                               && playing->getHeader()->getNumber() == header->getNumber())
                return;
        }

        player.seek (document->toPlaybackTick (header->getStart()));

        if (moveCaret)
        {
            document->getCaret()->followPlayer();
            document->notifyCaretChanged (true, true);
        }

        publishPlayHead();
    }

    void Transport::seekFirst()
    {
        if (const auto song = document->getSong())
            seekToMeasure (song->getFirstMeasureHeader(), true);
    }

    void Transport::seekLast()
    {
        if (const auto song = document->getSong(); song != nullptr && ! song->getMeasureHeaders().empty())
            seekToMeasure (song->getMeasureHeaders().back(), true);
    }

    void Transport::seekForward()
    {
        const auto song = document->getSong();

        if (song == nullptr)
            return;

        if (const auto current = document->findPlayedMeasure (getPlayPosition(), nullptr, nullptr))
        {
            const auto index = (size_t) current->getNumber();

            if (index < song->getMeasureHeaders().size())
                seekToMeasure (song->getMeasureHeaders()[index], true);
        }
    }

    void Transport::seekBackward()
    {
        const auto song = document->getSong();

        if (song == nullptr)
            return;

        if (const auto current = document->findPlayedMeasure (getPlayPosition(), nullptr, nullptr))
        {
            const auto index = current->getNumber() - 2;

            if (juce::isPositiveAndBelow (index, (int) song->getMeasureHeaders().size()))
                seekToMeasure (song->getMeasureHeaders()[(size_t) index], true);
        }
    }

    void Transport::snapPlayPosition()
    {
        auto& player = document->getMidiPlayer();

        {
            const juce::ScopedLock sl (document->getDocumentLock());
            auto header = document->findPlayedMeasure (player.getPosition(), nullptr, nullptr);

            if (header == nullptr)
                header = document->findPlayedMeasure (MidiPlayer::songStartTick, nullptr, nullptr);

            if (header != nullptr)
                player.seek (document->toPlaybackTick (header->getStart()));

            document->getCaret()->followPlayer();
        }

        document->notifyCaretChanged (true, true);
    }

    //==============================================================================
    void Transport::setPlayerMode (const MidiPlayerMode& mode, bool notify, bool save)
    {
        auto& player = document->getMidiPlayer();

        if (player.getMode() == mode)
            return;

        auto applied = mode;

        if (applied.loopOn && applied.loopType == 2)
            applied.currentPercent = applied.tempoPercentFrom;

        player.setPlayerMode (applied);

        if (save)
            saveSettings();

        if (notify)
            document->getEditorManager().postTransportEvent (playerModeChanged, 1);

        publishPlayHead();
    }

    MidiPlayerMode Transport::getPlayerMode() const
    {
        return document->getMidiPlayer().getMode();
    }

    void Transport::setCountdown (bool on, bool save)
    {
        auto& countDown = document->getMidiPlayer().getCountDown();

        if (countDown.isEnabled() == on)
            return;

        countDown.setEnabled (on);

        if (save)
        {
            saveSettings();
            document->getEditorManager().postTransportEvent (countdownSwitched, on ? 1 : 0);
        }
    }

    bool Transport::getCountdown() const
    {
        return document->getMidiPlayer().getCountDown().isEnabled();
    }

    void Transport::loadSettings()
    {
        auto* settings = document->getSettings();

        if (settings == nullptr)
            return;

        auto& player = document->getMidiPlayer();
        auto mode = player.getMode();

        const bool countDown = settings->getBoolValue ("transport.countdown", getCountdown());

        if (countDown != getCountdown())
            player.getCountDown().setEnabled (countDown);

        mode.loopOn = settings->getBoolValue ("transport.loop", mode.loopOn);
        mode.loopType = settings->getIntValue ("transport.loop.type", mode.loopType);
        mode.tempoPercent = settings->getIntValue ("transport.tempo.percent", mode.tempoPercent);
        mode.loopFrom = settings->getIntValue ("transport.loop.from", mode.loopFrom);
        mode.loopTo = settings->getIntValue ("transport.loop.to", mode.loopTo);
        mode.tempoPercentFrom = settings->getIntValue ("transport.tempo.percent.from", mode.tempoPercentFrom);
        mode.tempoPercentTo = settings->getIntValue ("transport.tempo.percent.to", mode.tempoPercentTo);
        mode.tempoPercentInc = settings->getIntValue ("transport.tempo.percent.inc", mode.tempoPercentInc);
        mode.loopCountDown = settings->getBoolValue ("transport.loop.cd", mode.loopCountDown);

        // A stored rate of 0 or a negative step would stop the running rate at 0.
        mode.sanitisePercents();

        if (mode.loopOn && mode.loopFrom > 0)
        {
            if (const auto song = document->getSong())
            {
                for (const auto& header : song->getMeasureHeaders())
                {
                    if (header->getNumber() == mode.loopFrom)
                    {
                        player.seek (header->getStart());
                        document->getCaret()->followPlayer();
                        document->notifyCaretChanged (true, true);
                        break;
                    }
                }
            }
        }

        setPlayerMode (mode, false, true);
    }

    void Transport::saveSettings()
    {
        auto* settings = document->getSettings();

        if (settings == nullptr)
            return;

        const auto mode = getPlayerMode();
        settings->setBool ("transport.countdown", getCountdown());
        settings->setBool ("transport.loop", mode.loopOn);
        settings->setInt ("transport.loop.type", mode.loopType);
        settings->setInt ("transport.tempo.percent", mode.tempoPercent);
        settings->setInt ("transport.loop.from", mode.loopFrom);
        settings->setInt ("transport.loop.to", mode.loopTo);
        settings->setInt ("transport.tempo.percent.from", mode.tempoPercentFrom);
        settings->setInt ("transport.tempo.percent.to", mode.tempoPercentTo);
        settings->setInt ("transport.tempo.percent.inc", mode.tempoPercentInc);
        settings->setBool ("transport.loop.cd", mode.loopCountDown);
        settings->saveIfNeeded();
    }

    int Transport::getTempoPercent() const
    {
        const auto mode = getPlayerMode();
        return mode.loopOn && mode.loopType == 2 ? mode.currentPercent : mode.tempoPercent;
    }

    //==============================================================================
    bool Transport::isPlaying() const               { return document->getMidiPlayer().isPlaying(); }
    bool Transport::isPaused() const                { return document->getMidiPlayer().isPaused(); }
    bool Transport::isRunning() const               { return isPlaying() || isPaused(); }
    bool Transport::isCountingDown() const          { return document->getMidiPlayer().isCountingDown(); }
    juce::int64 Transport::getPlayPosition() const  { return document->getMidiPlayer().getPosition(); }

    std::shared_ptr<Measure> Transport::getPositionMeasure() const
    {
        if (isPlaying())
            return document->getEditorCache().getPlayingMeasure();

        const auto& caret = document->getCaret();
        const juce::ScopedLock sl (caret->getLock());
        return caret->getMeasure();
    }

    double Transport::getCurrentTimeSeconds() const
    {
        const auto song = document->getSong();

        if (song == nullptr)
            return 0.0;

        const bool playing = isPlaying();
        juce::int64 tick;

        if (playing)
        {
            tick = getPlayPosition();
        }
        else
        {
            const auto& caret = document->getCaret();
            const juce::ScopedLock sl (caret->getLock());
            tick = caret->getTick();
        }

        // Within the played measure holding the tick, time runs evenly.
        const auto entry = song->findPlayedMeasureAt (tick, playing);

        if (! entry.has_value() || tick < entry->startTick || tick >= entry->getEndTick() || entry->lengthTicks <= 0)
            return 0.0;

        return entry->startSeconds + (double) (tick - entry->startTick) * entry->lengthSeconds / (double) entry->lengthTicks;
    }

    void Transport::setReady (bool isReady)
    {
        ready = isReady;
        publishPlayHead();
    }

    //==============================================================================
    void Transport::publishPlayHead()
    {
        double tempo = defaultTempo;
        int numerator = defaultNumerator, denominator = defaultDenominator;

        if (ready.load() && document != nullptr)
        {
            if (const auto measure = getPositionMeasure(); measure != nullptr && measure->getHeader() != nullptr)
            {
                const auto& header = *measure->getHeader();
                tempo = (double) header.getTempoValue();

                if (isPlaying())
                {
                    const auto mode = getPlayerMode();
                    const int rate = mode.loopType == 1 ? mode.tempoPercent : mode.currentPercent;
                    tempo = tempo * (double) juce::jmax (MidiPlayerMode::minPercent, rate) / 100.0;
                }

                numerator = header.getNumerator();
                denominator = header.getDenominatorValue();
            }
        }

        headTempo = tempo;
        headNumerator = numerator;
        headDenominator = denominator;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> Transport::getPosition() const
    {
        PositionInfo info;

        if (ready.load())
        {
            info.setBpm (headTempo.load());
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { headNumerator.load(), headDenominator.load() });
        }
        else
        {
            info.setBpm (defaultTempo);
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { defaultNumerator, defaultDenominator });
        }

        return info;
    }

    bool Transport::getCurrentPositionInfo (CurrentPositionInfo& result) const
    {
        result.resetToDefault();
        const auto position = getPosition();
        result.bpm = *position->getBpm();
        result.timeSigNumerator = position->getTimeSignature()->numerator;
        result.timeSigDenominator = position->getTimeSignature()->denominator;
        return ready.load();
    }

    //==============================================================================
    void Transport::notifyPosition (const std::shared_ptr<MeasureHeader>& header, juce::int64 tick, int measureChangeKind)
    {
        if (header == nullptr || document == nullptr)
            return;

        const int number = header->getNumber();

        if (lastTick.load() == tick && lastMeasureNumber.load() == number)
            return;

        lastTick = tick;
        auto& editors = document->getEditorManager();
        const auto offset = tick - header->getStart();
        const int numerator = header->getNumerator(), denominator = header->getDenominatorValue();
        const int tempo = header->getTempoValue();
        editors.postTransportStateEvent (positionChanged, tick, number, offset, numerator, denominator, tempo);

        if (lastMeasureNumber.exchange (number) != number)
            editors.postTransportStateEvent (measureChangeKind, tick, number, offset, numerator, denominator, tempo);

        publishPlayHead();
    }

    void Transport::notifyCaretPosition()
    {
        std::shared_ptr<MeasureHeader> header;
        juce::int64 tick = 0;

        {
            const auto& caret = document->getCaret();
            const juce::ScopedLock sl (caret->getLock());

            if (const auto& measure = caret->getMeasure(); measure != nullptr)
                header = measure->getHeader();

            tick = caret->getTick();
        }

        notifyPosition (header, tick, measureChangedByCaret);
        publishPlayHead();
    }

    void Transport::playPositionChanged (EditorCache&, Beat* playingBeat, juce::int64 playbackTick, juce::int64 scoreTick)
    {
        if (playingBeat == nullptr || playingBeat->getMeasure() == nullptr)
            return;

        const auto header = playingBeat->getMeasure()->getHeader();
        notifyPosition (header, getPlayPosition() + (scoreTick - playbackTick), measureChangedByPlayer);
    }

    void Transport::handlePlayerEvent (int kind)
    {
        auto& editors = document->getEditorManager();

        switch (kind)
        {
            case 1:
                startRefresh();
                editors.postTransportStateEvent (playbackStarted, getPlayPosition(), 0, 0, 0, 0, 0);
                break;

            case 2:
                stopRefresh();
                snapPlayPosition();
                editors.postTransportStateEvent (playbackStopped, lastTick.load(), 0, 0, 0, 0, 0);
                break;

            case 3:
                notifyCaretPosition();
                editors.postTransportStateEvent (countInStarted, getPlayPosition(), 0, 0, 0, 0, 0);
                break;

            case 4:
                editors.postTransportStateEvent (countInEnded, lastTick.load(), 0, 0, 0, 0, 0);
                break;

            case 5:
                editors.postTransportStateEvent (loopRestarted, lastTick.load(), 0, 0, 0, 0, 0);
                break;

            default:
                return;
        }

        publishPlayHead();
    }

    //==============================================================================
    void Transport::startRefresh()
    {
        // Only the first start of a run records the state: a second one would record the
        // switch this transport turned off itself and never turn it back on.
        if (! screenSaverHeld.exchange (true))
            screenSaverWasEnabled = juce::Desktop::isScreenSaverEnabled();

        juce::Desktop::setScreenSaverEnabled (false);
        document->getEditorCache().addListener (this);

        const juce::ScopedLock sl (startLock);

        if (! isThreadRunning())
            startThread (juce::Thread::Priority::highest);
    }

    void Transport::stopRefresh()
    {
        if (screenSaverHeld.exchange (false))
            juce::Desktop::setScreenSaverEnabled (screenSaverWasEnabled);

        if (document != nullptr)
            document->getEditorCache().removeListener (this);

        if (isThreadRunning())
            stopThread (stopWaitMs);
    }

    void Transport::run()
    {
        {
            const juce::MessageManagerLock mml (this);

            if (! mml.lockWasGained())
                return;

            document->notifyCaretChanged (true, true);
        }

        const auto player = document->getMidiPlayerPtr();

        while (player != nullptr && player->isPlaying() && ! threadShouldExit())
        {
            if (startedPlayback.load())
            {
                auto& lock = document->getDocumentLock();

                if (lock.tryEnter())
                {
                    auto& cache = document->getEditorCache();
                    cache.invalidate();

                    if (cache.refresh())
                        document->getEditorManager().postRedrawEvent (playingMeasureRedraw);

                    lock.exit();
                }
            }

            publishPlayHead();
            wait (startedPlayback.load() ? drivenRefreshMs : idleRefreshMs);
        }
    }
}
