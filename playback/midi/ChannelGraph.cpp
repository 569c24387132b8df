#include "playback/midi/ChannelGraph.h"

#include "dsp/LevelWatcher.h"
#include "playback/effects/FilterReverb.h"
#include "score/model/ScoreTrack.h"

namespace pvl
{
    namespace
    {
        constexpr int maxInputChannels = 10000;
        constexpr float reverbDamping = 0.1f;
        constexpr float reverbRoomSize = 0.1f;

        ChannelGraph::InstrumentApplier& getApplier()
        {
            static ChannelGraph::InstrumentApplier applier;
            return applier;
        }
    }

    void ChannelGraph::setInstrumentApplier (InstrumentApplier applier)
    {
        getApplier() = std::move (applier);
    }

    ChannelGraph::ChannelGraph (bool withBuiltInReverb)
    {
        if (withBuiltInReverb)
        {
            reverb = std::make_unique<FilterReverb>();
            reverb->setDamping (reverbDamping);
            reverb->setRoomSize (reverbRoomSize);
        }
    }

    ChannelGraph::~ChannelGraph()
    {
        if (track != nullptr)
            track->removeListener (this);

        track.reset();
        removeInstrumentNode();
        reverb.reset();

        const juce::SpinLock::ScopedLockType sl (watcherLock);
        levelWatcher.reset();
    }

    //==============================================================================
    void ChannelGraph::setTrack (std::shared_ptr<Track> newTrack)
    {
        if (track != nullptr)
        {
            track->removeListener (this);
            const juce::SpinLock::ScopedLockType sl (watcherLock);
            levelWatcher.reset();
        }

        track = std::move (newTrack);

        if (track == nullptr)
            return;

        buildRenderSequence();

        reverbChanged (*track);
        panChanged (*track);
        volumeChanged (*track);
        instrumentChanged (*track);

        {
            const juce::MessageManagerLock mml;
            track->addListener (this);
        }

        auto watcher = track->getLevelWatcher();
        const juce::SpinLock::ScopedLockType sl (watcherLock);
        levelWatcher = std::move (watcher);
    }

    bool ChannelGraph::setInstrumentNode (PluginGraphNode::Ptr node)
    {
        if (node == nullptr)
            return false;

        removeInstrumentNode();
        instrumentNode = node;

        auto* processor = node->getProcessor();

        if (processor == nullptr)
            return true;

        connectInputToNode (node->getNodeId(), nullptr, maxInputChannels);

        if (auto* output = getAudioOutputNode(); output != nullptr && output->getProcessor() != nullptr)
        {
            const auto src = node->getNodeId(), dst = output->getNodeId();

            auto connect = [this, src, dst] (int srcChannel, int dstChannel)
            {
                if (getConnectionBetween (src, srcChannel, dst, dstChannel) == nullptr)
                    addConnection (src, srcChannel, dst, dstChannel);
            };

            switch (processor->getTotalNumOutputChannels())
            {
                case 1:     connect (0, 0); connect (0, 1); break;
                case 2:     connect (0, 0); connect (1, 1); break;
                default:    break;  // a synthesizer of more outputs is not heard
            }
        }

        renderEnabled = true;
        return true;
    }

    void ChannelGraph::removeInstrumentNode()
    {
        renderEnabled = false;

        if (instrumentNode == nullptr)
            return;

        const auto nodeId = instrumentNode->getNodeId();
        removeNodeConnections (nodeId);
        removeNode (nodeId, false);
        instrumentNode = nullptr;
    }

    void ChannelGraph::setInstrument (int instrument)
    {
        if (instrument == currentInstrument)
            return;

        renderEnabled = false;
        applyInstrument (instrument);
        currentInstrument = instrument;
    }

    bool ChannelGraph::reapplyInstrument (int instrument)
    {
        renderEnabled = false;
        applyInstrument (instrument);
        return true;
    }

    void ChannelGraph::applyInstrument (int instrument)
    {
        if (auto& applier = getApplier())
            applier (shared_from_this(), instrument);
    }

    //==============================================================================
    void ChannelGraph::instrumentChanged (Track& t)
    {
        if (&t != track.get())
            return;

        if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (&t))
            setInstrument (scoreTrack->getInstrument());
    }

    void ChannelGraph::volumeChanged (Track& t)
    {
        if (&t != track.get())
            return;

        const auto level = juce::jlimit (0, 127, volumeDbToLevel (t.getVolumeDb()));
        volume = (float) level / 127.0f;
    }

    void ChannelGraph::panChanged (Track& t)
    {
        if (&t == track.get())
            pan = juce::jlimit (-1.0f, 1.0f, t.getBalance());
    }

    void ChannelGraph::reverbChanged (Track& t)
    {
        if (&t != track.get() || reverb == nullptr)
            return;

        const int value = t.getReverbSend();
        reverb->setRoomSize (value < 0 ? 0.0f : (float) juce::jmin (value, 127) / 127.0f);
    }

    //==============================================================================
    void ChannelGraph::prepareToPlay (double sampleRate, int blockSize)
    {
        if (reverb != nullptr)
        {
            reverb->setSampleRate ((float) sampleRate);
            reverb->setBlockSize (blockSize);
        }

        {
            const juce::SpinLock::ScopedLockType sl (watcherLock);

            if (levelWatcher != nullptr)
                levelWatcher->setAudioFormat (sampleRate, blockSize);
        }

        PluginGraph::prepareToPlay (sampleRate, blockSize);
    }

    void ChannelGraph::transpose (juce::MidiBuffer& midi, int semitones) const noexcept
    {
        for (const auto metadata : midi)
        {
            if (metadata.numBytes < 2)
                continue;

            // The buffer owns these bytes; the iterator only hands them out as const.
            auto* bytes = const_cast<juce::uint8*> (metadata.data);

            if (bytes[0] >= 0x80 && bytes[0] <= 0xAF)
                bytes[1] = (juce::uint8) ((bytes[1] + semitones) & 0x7F);
        }
    }

    void ChannelGraph::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        if (! renderEnabled.load())
            return;

        if (const auto semitones = synthTranspose.load(); semitones != 0)
            transpose (midi, semitones);

        // While a synthesizer node is being made the graph renders silence (its render suspension).
        PluginGraph::processBlock (buffer, midi);

        const auto numSamples = buffer.getNumSamples();
        const auto numChannels = buffer.getNumChannels();

        if (reverb != nullptr && numChannels >= 2 && reverb->getRoomSize() >= minimumRoomSize)
            reverb->processSamples (buffer.getReadPointer (0), buffer.getReadPointer (1),
                                    buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);

        const auto g = volume.load() * synthGain.load();
        const auto p = pan.load();
        auto left = g, right = g;

        if (p < 0.0f)
            right = g * (1.0f + p);
        else
            left = g * (1.0f - p);

        if (numChannels > 0)
            buffer.applyGainRamp (0, 0, numSamples, lastLeftGain, left);

        if (numChannels > 1)
            buffer.applyGainRamp (1, 0, numSamples, lastRightGain, right);

        lastLeftGain = left;
        lastRightGain = right;

        const juce::SpinLock::ScopedTryLockType sl (watcherLock);

        if (sl.isLocked() && levelWatcher != nullptr)
            levelWatcher->pushSamples (buffer);
    }

    bool ChannelGraph::isBusesLayoutSupported (const BusesLayout& layouts) const
    {
        return layouts.getMainInputChannelSet().isDisabled() || PluginGraph::isBusesLayoutSupported (layouts);
    }

    void ChannelGraph::attachedToGraph()
    {
        if (getParentGraph() == nullptr)
            return;

        setPlayConfigDetails (0, 2, getSampleRate(), getBlockSize());
        updateHostDisplay (ChangeDetails().withLatencyChanged (true)
                                          .withParameterInfoChanged (true)
                                          .withProgramChanged (true));
    }
}
