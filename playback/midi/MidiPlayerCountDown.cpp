#include "playback/midi/MidiPlayerCountDown.h"

#include "playback/midi/MidiEventStamp.h"
#include "playback/midi/MidiTransmitter.h"
#include "score/model/MeasureHeader.h"
#include "score/model/MidiRepeatController.h"
#include "score/model/Song.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Track.h"

namespace pvl
{
    namespace
    {
        /** The poll step of the count-in loop, and how far ahead of its time a click or the
            end is handed over when it is placed on the sample clock. */
        constexpr int pollMilliseconds = 10;
        constexpr double placedLead = 2.0 * pollMilliseconds;
        constexpr int clickPause = 100;
    }

    MidiPlayerCountDown::MidiPlayerCountDown (Player& p) : player (p) {}

    MidiPlayerCountDown::~MidiPlayerCountDown() = default;

    void MidiPlayerCountDown::setEnabled (bool shouldBeEnabled)
    {
        enabled = shouldBeEnabled;

        if (! shouldBeEnabled)
            wake.signal();
    }

    bool MidiPlayerCountDown::isActive()
    {
        return enabled.load() && counting.load() && player.isPlaying() && ! player.isResyncPending();
    }

    int MidiPlayerCountDown::getClickInterval (juce::int64 beatTicks, int tempo, int percent) noexcept
    {
        const auto bpm = juce::jmax ((juce::int64) 1, (juce::int64) tempo * percent / 100);
        return (int) ((double) beatTicks * (60.0 / (double) bpm) * 1000.0 / 960.0);
    }

    std::shared_ptr<MeasureHeader> MidiPlayerCountDown::findStartMeasure()
    {
        const auto song = player.getSong();

        if (song == nullptr)
            return {};

        const auto [first, last] = player.getLoopMeasures();
        const auto position = player.getPlayPosition();
        const auto& headers = song->getMeasureHeaders();
        MidiRepeatController walk (*song, first, last);
        auto playStart = player.getLoopStartTick();
        juce::int64 length = 0;

        while (! walk.isFinished())
        {
            const auto index = walk.getCursor();
            walk.advance();

            if (! walk.isPlayed() || ! juce::isPositiveAndBelow (index, (int) headers.size()))
                continue;

            const auto& header = headers[(size_t) index];
            playStart += length;
            length = header->getLength();

            if (position >= playStart && position < playStart + length)
                return header;
        }

        return {};
    }

    void MidiPlayerCountDown::pause (int milliseconds)
    {
        if (milliseconds > 0 && enabled.load())
            wake.wait (milliseconds);
    }

    double MidiPlayerCountDown::countIn()
    {
        counting = true;
        double passStart = -1.0;
        const auto song = player.getSong();
        const auto track = song != nullptr ? song->getCountInTrack() : nullptr;
        const auto id = track != nullptr ? track->getChannelId() : -1;
        const auto header = id >= 0 ? findStartMeasure() : nullptr;
        const auto beatTicks = header != nullptr ? header->getTimeSignature().getDenominator().getTicks() : 0;

        if (beatTicks > 0)
        {
            const auto interval = getClickInterval (beatTicks, header->getTempoValue(), speedPercent.load());
            const auto count = header->getTimeSignature().getNumerator();
            const auto start = player.getClockTime();
            const auto placed = player.getStampOfTime (start) >= 0;
            const auto lead = placed ? placedLead : 0.0;
            auto next = start;
            int i = 0;

            // A click already handed over must not hold back the next one it was placed for.
            const auto afterClick = placed ? juce::jlimit (0, clickPause, interval - 2 * pollMilliseconds) : clickPause;
            wake.reset();

            while (enabled.load() && counting.load())
            {
                if (! player.isPlaying() || player.isResyncPending())
                    break;

                if (i > count)
                {
                    passStart = start + (double) count * interval;
                    break;
                }

                if (player.getClockTime() >= next - lead)
                {
                    ++i;
                    next += interval;

                    if (i <= count)
                    {
                        if (auto transmitter = player.getTransmitter())
                        {
                            const MidiEventStamp::Scope stamp (placed ? player.getStampOfTime (start + (double) (i - 1) * interval) : -1);
                            transmitter->noteOn (id, clickNote, clickVelocity, -1, false);
                        }

                        pause (afterClick);
                    }

                    continue;
                }

                pause (pollMilliseconds);
            }
        }

        counting = false;
        return passStart;
    }
}
