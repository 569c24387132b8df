#pragma once

#include "playback/midi/MidiSequenceHandler.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class MidiTransmitter;

    /** Plays a flat list of timed MIDI events to a receiver list. */
    class MidiSequencer
    {
    public:
        virtual ~MidiSequencer() = default;

        virtual void open() = 0;
        virtual void close() = 0;
        virtual void start() = 0;
        virtual void stop() = 0;
        virtual void sortEvents() = 0;
        virtual bool isRunning() = 0;
        virtual void setTickPosition (juce::int64 tick) = 0;
        virtual juce::int64 getTickPosition() = 0;
        virtual juce::int64 getTickLength() = 0;
        virtual void setReceivers (std::shared_ptr<MidiTransmitter> receivers) = 0;
        virtual std::shared_ptr<MidiSequenceHandler> createSequenceHandler (const std::vector<int>& trackIds) = 0;
        virtual void setTrackSolo (int id, bool solo) = 0;
        virtual void setTrackMute (int id, bool mute) = 0;
        virtual bool isOpen() = 0;
        virtual juce::String getIdentifier() = 0;

        /** The playback rate (percent) the current list was parsed for. */
        int tempoPercent = 100;
    };
}
