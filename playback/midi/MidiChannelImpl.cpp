#include "playback/midi/MidiChannelImpl.h"

#include "playback/graph/PluginGraphPlayer.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/MidiEventStamp.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "score/model/Track.h"

namespace pvl
{
    namespace
    {
        constexpr int metronomeSourceBits = 2;
        constexpr int trackSourceBits = 1;

        // The collector places messages by sample rate; until a device starts it there is none.
        constexpr double rateBeforeTheDevice = 44100.0;
    }

    MidiChannelImpl::MidiChannelImpl (MidiSynthesizerImpl* owner, std::shared_ptr<Track> t,
                                      juce::AudioPlayHead* playHead, cmn::BaseRecorder* recorder)
        : synthesizer (owner),
          track (std::move (t)),
          trackChannelId (track != nullptr ? track->getChannelId() : 0),
          player (std::make_shared<PluginGraphPlayer> (playHead, recorder,
                                                       trackChannelId == metronomeChannelId ? metronomeSourceBits
                                                                                            : trackSourceBits))
    {
        player->getMidiMessageCollector().reset (rateBeforeTheDevice);
    }

    MidiChannelImpl::~MidiChannelImpl()
    {
        releaseChannelGraph();
    }

    //==============================================================================
    juce::uint8 MidiChannelImpl::velocityByte (int velocity) noexcept
    {
        const auto low = velocity & 0xFF;
        return (juce::uint8) (low > 127 ? 127 : low);
    }

    void MidiChannelImpl::send (juce::uint8 status, juce::uint8 data1, juce::uint8 data2)
    {
        // An event of the sequencer sounds at the sample its tick gives; anything else as soon
        // as the next block can take it.
        if (const auto sample = MidiEventStamp::current(); sample >= 0)
        {
            player->getStampedMidi().push (sample, juce::MidiMessage (status, data1, data2));
            return;
        }

        juce::MidiMessage message (status, data1, data2, juce::Time::getMillisecondCounterHiRes() * 0.001);
        player->getMidiMessageCollector().addMessageToQueue (message);
    }

    void MidiChannelImpl::noteOn (int note, int velocity, int, bool)
    {
        send (0x90, (juce::uint8) (note & 0x7F), velocityByte (velocity));
    }

    void MidiChannelImpl::noteOff (int note, int velocity, int, bool)
    {
        send (0x80, (juce::uint8) (note & 0x7F), velocityByte (velocity));
    }

    void MidiChannelImpl::pitchBend (int value, int, bool)
    {
        // The value is the bend's high seven bits; the low seven are always 0.
        send (0xE0, 0x00, (juce::uint8) (value & 0x7F));
    }

    void MidiChannelImpl::programChange (int)
    {
        // The instrument comes from the channel graph.
    }

    void MidiChannelImpl::auxEvent (int, int)
    {
    }

    void MidiChannelImpl::controller (int number, int value)
    {
        if (track != nullptr)
        {
            switch (number)
            {
                case 7:     track->setVolumeLevel (value); return;
                case 10:    track->setMidiBalance (value); return;
                case 91:    track->setReverbSend (value); return;
                case 92:    track->setTremoloSend (value); return;
                case 93:    track->setChorusSend (value); return;
                case 95:    track->setPhaserSend (value); return;
                default:    break;
            }
        }

        send (0xB0, (juce::uint8) (number & 0x7F), (juce::uint8) (value & 0x7F));
    }

    void MidiChannelImpl::allNotesOff()
    {
        send (0xB0, 0x7B, 0x00);
    }

    //==============================================================================
    void MidiChannelImpl::createChannelGraph()
    {
        releaseChannelGraph();

        channelGraph = std::make_shared<ChannelGraph> (false);
        channelGraph->setTrack (track);
        player->addGraphNode (channelGraph.get(), false);

        player->detachFromAudioDevice();

        if (auto* manager = synthesizer != nullptr ? synthesizer->getAudioDeviceManager() : nullptr)
            player->attachToAudioDevice (manager, false);
    }

    void MidiChannelImpl::releaseChannelGraph()
    {
        if (player == nullptr || channelGraph == nullptr)
            return;

        if (player->isAttached())
            player->detachFromAudioDevice();

        player->removeGraphNode (channelGraph.get());
        channelGraph.reset();
    }
}
