#include "playback/graph/PluginGraph.h"

#include "app/AppBase.h"
#include "playback/graph/GraphBuildCounter.h"
#include "playback/graph/AudioInputPlugin.h"
#include "playback/graph/AudioOutputPlugin.h"
#include "playback/graph/GraphIOPluginFormat.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/graph/MidiInputPlugin.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <typeinfo>

namespace pvl
{
    std::atomic<int>& PluginGraph::renderSuspendCount = graphBuildCounter;
    std::atomic<juce::uint32> PluginGraph::lastNodeId { 0 };

    namespace
    {
        constexpr int midiChannel = PluginGraphConnection::midiChannelIndex;

        // MIDI buffers are reserved this large when a sequence is built, so that the audio
        // thread does not grow them for ordinary traffic.
        constexpr int midiBufferReserveBytes = 8192;

        // Adding one channel into another is most of a graph's own work when nodes share an
        // input; with AVX2 it goes eight samples at a time, chosen once where the processor has it.
        using AddSamples = void (*) (float* dest, const float* source, int n) noexcept;

        void addSamplesPortable (float* dest, const float* source, int n) noexcept
        {
            for (int i = 0; i < n; ++i)
                dest[i] += source[i];
        }

       #if (defined (__x86_64__) || defined (__i386__)) && (defined (__GNUC__) || defined (__clang__))
        __attribute__ ((target ("avx2"))) void addSamplesAvx2 (float* dest, const float* source, int n) noexcept
        {
            for (int i = 0; i < n; ++i)
                dest[i] += source[i];
        }

        AddSamples chooseAddSamples() noexcept
        {
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx2") ? addSamplesAvx2 : addSamplesPortable;
        }
       #else
        AddSamples chooseAddSamples() noexcept    { return addSamplesPortable; }
       #endif

        const AddSamples addSamples = chooseAddSamples();
    }

    namespace
    {
        // The program's own formats when no application set a manager; deleted with JUCE's other
        // shut-down objects, before the leak checks run.
        struct OwnFormats final : public juce::AudioPluginFormatManager, private juce::DeletedAtShutdown
        {
            OwnFormats() = default;
            ~OwnFormats() override;

            /** Adds the graph I/O and internal formats. */
            void addOwnFormats();
        };

        struct Hooks
        {
            juce::AudioPluginFormatManager* formatManager = nullptr;
            OwnFormats* ownFormats = nullptr;
            PluginGraph::HostedPluginRule hostedRule;
            PluginGraph::WarningHandler warningHandler;
        };

        Hooks& getHooks()
        {
            static Hooks hooks;
            return hooks;
        }

        juce::String describeOp (const AudioGraphRenderingOp& op)
        {
            if (dynamic_cast<const ClearChannelOp*> (&op) != nullptr)     return "ClearChannelOp";
            if (dynamic_cast<const CopyChannelOp*> (&op) != nullptr)      return "CopyChannelOp";
            if (dynamic_cast<const AddChannelOp*> (&op) != nullptr)       return "AddChannelOp";
            if (dynamic_cast<const ClearMidiBufferOp*> (&op) != nullptr)  return "ClearMidiBufferOp";
            if (dynamic_cast<const CopyMidiBufferOp*> (&op) != nullptr)   return "CopyMidiBufferOp";
            if (dynamic_cast<const AddMidiBufferOp*> (&op) != nullptr)    return "AddMidiBufferOp";
            if (dynamic_cast<const DelayChannelOp*> (&op) != nullptr)     return "DelayChannelOp";
            return "ProcessBufferOp";
        }

        void showWarning (const juce::String& title, const juce::String& message)
        {
            if (auto& handler = getHooks().warningHandler)
            {
                handler (title, message);
                return;
            }

            if (juce::MessageManager::getInstanceWithoutCreating() != nullptr && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
            else
                DBG (title << ": " << message);
        }
    }

    //==============================================================================
    /** One compiled render sequence with everything it renders on. Built and deleted on the
        message thread, used by the audio thread between the exchange that hands it over and
        the exchange that retires it. */
    struct PluginGraph::RenderSequence
    {
        /** One operation as the audio thread runs it: the channel operations resolved to the
            scratch channels' sample pointers, so that they need neither a virtual call nor the
            buffer's bookkeeping; the others call their operation directly. */
        struct Step
        {
            enum class Kind : juce::uint8 { clear, copy, add, delay, process, replace, other };

            Kind kind;
            const float* source;
            float* dest;
            AudioGraphRenderingOp* op;
            juce::MidiBuffer* midi = nullptr;
        };

        /** Resolves the operations into steps. The scratch buffer must have its final size. */
        void makeSteps()
        {
            steps.clear();
            steps.reserve ((size_t) ops.size());

            for (auto* op : ops)
            {
                if (auto* clear = dynamic_cast<ClearChannelOp*> (op))
                    steps.push_back ({ Step::Kind::clear, nullptr, scratch.getWritePointer (clear->channel), op });
                else if (auto* copy = dynamic_cast<CopyChannelOp*> (op))
                    steps.push_back ({ Step::Kind::copy, scratch.getReadPointer (copy->source), scratch.getWritePointer (copy->dest), op });
                else if (auto* add = dynamic_cast<AddChannelOp*> (op))
                    steps.push_back ({ Step::Kind::add, scratch.getReadPointer (add->source), scratch.getWritePointer (add->dest), op });
                else if (auto* delay = dynamic_cast<DelayChannelOp*> (op))
                    steps.push_back ({ Step::Kind::delay, nullptr, scratch.getWritePointer (delay->channel), op });
                else if (auto* process = dynamic_cast<ProcessBufferOp*> (op))
                    steps.push_back ({ replacesClearedChannels (*process) ? Step::Kind::replace : Step::Kind::process,
                                       nullptr, nullptr, op, midiBuffers.getUnchecked (process->midiBufferIndex) });
                else
                    steps.push_back ({ Step::Kind::other, nullptr, nullptr, op });
            }
        }

        /** True for the graph's audio input node when the steps just before it only clear its
            channels: it overwrites them all, so those steps are dropped. */
        bool replacesClearedChannels (const ProcessBufferOp& process)
        {
            if (process.processor == nullptr || typeid (*process.processor) != typeid (AudioInputPlugin))
                return false;

            const auto& channels = process.channelList;
            const auto count = (size_t) channels.size();

            if (count == 0 || steps.size() < count)
                return false;

            for (size_t i = steps.size() - count; i < steps.size(); ++i)
            {
                const auto& step = steps[i];

                if (step.kind != Step::Kind::clear)
                    return false;

                const auto channel = static_cast<const ClearChannelOp*> (step.op)->channel;

                if (channel == 0 || std::count (channels.begin(), channels.end(), channel) != 1)
                    return false;
            }

            for (int c = 0; c < channels.size(); ++c)
                if (std::count (channels.begin(), channels.end(), channels.getUnchecked (c)) != 1)
                    return false;

            steps.resize (steps.size() - count);
            return true;
        }

        /** Runs every step on n samples. Channel operations ignore the scratch buffer's
            marked-clear state: it only holds between a rebuild and the first processed node,
            while every channel is silent anyway, so the results are the same. */
        void perform (int n) noexcept
        {
            const auto bytes = (size_t) n * sizeof (float);

            for (const auto& step : steps)
            {
                switch (step.kind)
                {
                    case Step::Kind::clear:   std::memset (step.dest, 0, bytes); break;
                    case Step::Kind::copy:    std::memcpy (step.dest, step.source, bytes); break;
                    case Step::Kind::add:     addSamples (step.dest, step.source, n); break;
                    case Step::Kind::delay:   static_cast<DelayChannelOp*> (step.op)->delay (step.dest, n); break;
                    case Step::Kind::process: static_cast<ProcessBufferOp*> (step.op)->render (*step.midi, n); break;
                    case Step::Kind::replace: static_cast<ProcessBufferOp*> (step.op)->performReplacing (scratch, midiBuffers, n); break;
                    case Step::Kind::other:   step.op->perform (scratch, midiBuffers, n); break;
                }
            }
        }

        juce::OwnedArray<AudioGraphRenderingOp> ops;
        std::vector<Step> steps;
        juce::AudioBuffer<float> scratch;
        juce::OwnedArray<juce::MidiBuffer> midiBuffers;
        juce::AudioBuffer<float> outputAccumulator;
        juce::MidiBuffer midiOutput, chunkMidiIn, chunkMidiOut;
        int blockSize = 0;

        // True when every audio input node renders before every audio output node: the output
        // then goes straight into the block's buffer, whose input has been read by then.
        bool outputInPlace = false;
    };

    //==============================================================================
    /** Compiles ordered nodes and connections into operations: scratch channel and MIDI
        buffer assignment with reuse, and latency compensation. */
    class PluginGraph::SequenceCompiler
    {
    public:
        static constexpr juce::uint32 freeId = 0xffffffffu;
        static constexpr juce::uint32 reservedId = 0xfffffffeu;
        static constexpr juce::uint32 inUseId = 0xfffffffdu;

        // Slots that sum several sources for a node's input are tagged with the node's id and
        // this offset plus the input channel.
        static constexpr int sumChannel = 0x10000;

        struct Slot
        {
            juce::uint32 nodeId = freeId;
            int channel = 0;
            bool isFree() const noexcept                { return nodeId == freeId; }
        };

        SequenceCompiler (const PluginGraph& g, const juce::Array<PluginGraphNode*>& ordered, RenderSequence& s)
            : graph (g), orderedNodes (ordered), seq (s)
        {
            audioSlots.push_back ({ reservedId, 0 });
            midiSlots.push_back ({ reservedId, midiChannel });

            planLatencyAndSums();

            for (int i = 0; i < orderedNodes.size(); ++i)
            {
                compileNode (*orderedNodes.getUnchecked (i), i);
                sumOutputs (*orderedNodes.getUnchecked (i), i);
                freeUnneeded (i);
            }
        }

        int getNumAudio() const noexcept                { return (int) audioSlots.size(); }
        int getNumMidi() const noexcept                 { return (int) midiSlots.size(); }
        int getTotalLatency() const noexcept            { return totalLatency; }

        struct PendingProcess
        {
            PluginGraphNode::Ptr node;
            juce::Array<int> channels;
            int midiBuffer;
            int opIndex;
        };

        std::vector<PendingProcess> processes;
        juce::OwnedArray<AudioGraphRenderingOp> ops;

    private:
        int getFree (std::vector<Slot>& slots)
        {
            for (size_t i = 1; i < slots.size(); ++i)
                if (slots[i].isFree())
                {
                    slots[i].nodeId = inUseId;
                    return (int) i;
                }

            slots.push_back ({ inUseId, 0 });
            return (int) slots.size() - 1;
        }

        int getContaining (const std::vector<Slot>& slots, juce::uint32 nodeId, int channel) const
        {
            for (size_t i = 1; i < slots.size(); ++i)
                if (slots[i].nodeId == nodeId && slots[i].channel == channel)
                    return (int) i;

            return -1;
        }

        /** The delay of a node as seen by the node at the step: a node rendered later (feedback)
            counts as 0. */
        int getDelay (juce::uint32 nodeId, int step) const
        {
            const auto it = delays.find (nodeId);
            return it != delays.end() && getStep (nodeId) < step ? it->second : 0;
        }

        int getStep (juce::uint32 nodeId) const
        {
            const auto it = steps.find (nodeId);
            return it != steps.end() ? it->second : std::numeric_limits<int>::max();
        }

        bool isSummed (juce::uint32 nodeId, int channel) const
        {
            return summedInputs.count ({ nodeId, channel }) > 0;
        }

        int getSum (juce::uint32 nodeId, int channel) const
        {
            return getContaining (audioSlots, nodeId, sumChannel + channel);
        }

        /** Each node's input latency and delay, in order (as the compilation would record them),
            and the audio inputs fed by several connections, which are summed as their sources
            render. */
        void planLatencyAndSums()
        {
            for (int i = 0; i < orderedNodes.size(); ++i)
                steps[orderedNodes.getUnchecked (i)->getNodeId()] = i;

            for (int i = 0; i < orderedNodes.size(); ++i)
            {
                auto& node = *orderedNodes.getUnchecked (i);
                const auto id = node.getNodeId();
                int latency = 0;

                for (auto* c : graph.connections)
                    if (c->destNodeId == id)
                        latency = juce::jmax (latency, getDelay (c->sourceNodeId, i));

                inputLatencies[id] = latency;
                delays[id] = latency + node.getProcessor()->getLatencySamples();

                for (int c = node.getProcessor()->getTotalNumInputChannels(); --c >= 0;)
                    if (sourcesOf (id, c).size() > 1)
                        summedInputs.insert ({ id, c });
            }
        }

        /** After a node has rendered, adds each of its audio outputs into the sums of the inputs
            it feeds, so that its channel is free again at once rather than held until the
            receiving node renders. The first source of a sum hands over its own channel when
            nothing else reads it, or a copy; later sources add into it. Each contribution is
            delayed first by the receiving node's input latency less the source's delay. */
        void sumOutputs (PluginGraphNode& node, int step)
        {
            const auto id = node.getNodeId();
            std::vector<std::pair<int, int>> outputs;   // (slot, output channel)

            for (size_t i = 1; i < audioSlots.size(); ++i)
                if (audioSlots[i].nodeId == id && audioSlots[i].channel < sumChannel)
                    outputs.push_back ({ (int) i, audioSlots[i].channel });

            for (const auto& [held, channel] : outputs)
            {
                std::vector<std::pair<juce::uint32, int>> targets;

                for (auto* c : graph.connections)
                    if (c->sourceNodeId == id && c->sourceChannelIndex == channel
                        && isSummed (c->destNodeId, c->destChannelIndex) && getStep (c->destNodeId) > step)
                        targets.push_back ({ c->destNodeId, c->destChannelIndex });

                for (size_t k = 0; k < targets.size(); ++k)
                {
                    const auto [dest, input] = targets[k];
                    const auto lastUse = k + 1 == targets.size() && ! isNeededLater (step + 1, -1, id, channel);
                    const auto delay = inputLatencies[dest] - delays[id];
                    const auto sum = getSum (dest, input);

                    if (sum < 0)
                    {
                        auto index = held;

                        if (! lastUse)
                        {
                            index = getFree (audioSlots);
                            ops.add (new CopyChannelOp (held, index));
                        }

                        audioSlots[(size_t) index] = { dest, sumChannel + input };
                        addDelay (index, delay);
                        continue;
                    }

                    auto from = held;

                    if (delay > 0)
                    {
                        if (! lastUse)
                        {
                            from = getFree (audioSlots);
                            ops.add (new CopyChannelOp (held, from));
                        }

                        addDelay (from, delay);
                    }

                    ops.add (new AddChannelOp (from, sum));

                    if (from != held)
                        audioSlots[(size_t) from].nodeId = freeId;
                }
            }
        }

        bool isNeededLater (int step, int inputToIgnore, juce::uint32 nodeId, int outputChannel) const
        {
            for (; step < orderedNodes.size(); ++step)
            {
                auto* node = orderedNodes.getUnchecked (step);

                if (outputChannel == midiChannel)
                {
                    if (inputToIgnore != midiChannel
                        && graph.getConnectionBetween (nodeId, midiChannel, node->getNodeId(), midiChannel) != nullptr)
                        return true;
                }
                else
                {
                    const auto ins = node->getProcessor()->getTotalNumInputChannels();

                    for (int i = 0; i < ins; ++i)
                        if (i != inputToIgnore && ! isSummed (node->getNodeId(), i)
                            && graph.getConnectionBetween (nodeId, outputChannel, node->getNodeId(), i) != nullptr)
                            return true;
                }

                inputToIgnore = -1;
            }

            return false;
        }

        void freeUnneeded (int step)
        {
            // A sum stays until its node renders, which takes it over.
            for (size_t i = 1; i < audioSlots.size(); ++i)
                if (! audioSlots[i].isFree() && audioSlots[i].channel < sumChannel
                    && ! isNeededLater (step, -1, audioSlots[i].nodeId, audioSlots[i].channel))
                    audioSlots[i].nodeId = freeId;

            for (size_t i = 1; i < midiSlots.size(); ++i)
                if (! midiSlots[i].isFree() && ! isNeededLater (step, -1, midiSlots[i].nodeId, midiChannel))
                    midiSlots[i].nodeId = freeId;
        }

        std::vector<PluginGraphConnection> sourcesOf (juce::uint32 nodeId, int channel) const
        {
            std::vector<PluginGraphConnection> result;

            for (int i = graph.connections.size(); --i >= 0;)
            {
                auto* c = graph.connections.getUnchecked (i);

                if (c->destNodeId == nodeId && c->destChannelIndex == channel)
                    result.push_back (*c);
            }

            return result;
        }

        void addDelay (int channel, int samples)
        {
            if (channel != 0 && samples > 0)
                ops.add (new DelayChannelOp (channel, samples));
        }

        int compileAudioInput (PluginGraphNode& node, int c, int outs, int step, int latency)
        {
            const auto sources = sourcesOf (node.getNodeId(), c);

            auto takeCleared = [&]
            {
                if (c >= outs)
                    return 0;

                const auto index = getFree (audioSlots);
                ops.add (new ClearChannelOp (index));
                return index;
            };

            if (sources.empty())
                return takeCleared();

            if (sources.size() == 1)
            {
                const auto& src = sources.front();
                const auto held = getContaining (audioSlots, src.sourceNodeId, src.sourceChannelIndex);
                const auto delay = getDelay (src.sourceNodeId, step);

                if (held < 0)
                {
                    const auto index = takeCleared();
                    addDelay (index, latency - delay);
                    return index;
                }

                auto index = held;

                // A channel another node still reads is never written: neither by this processor
                // nor by a delay.
                if ((c < outs || delay < latency) && isNeededLater (step, c, src.sourceNodeId, src.sourceChannelIndex))
                {
                    index = getFree (audioSlots);
                    ops.add (new CopyChannelOp (held, index));
                }

                addDelay (index, latency - delay);
                return index;
            }

            // Several sources: their outputs were summed as they rendered.
            auto index = getSum (node.getNodeId(), c);

            if (index < 0)
            {
                index = getFree (audioSlots);
                ops.add (new ClearChannelOp (index));
            }

            audioSlots[(size_t) index] = { inUseId, 0 };
            return index;
        }

        int compileMidiInput (PluginGraphNode& node, int step)
        {
            auto& p = *node.getProcessor();
            const auto usesMidi = p.acceptsMidi() || p.producesMidi();
            const auto sources = sourcesOf (node.getNodeId(), midiChannel);

            auto takeCleared = [&]
            {
                const auto index = getFree (midiSlots);

                if (usesMidi)
                    ops.add (new ClearMidiBufferOp (index));

                return index;
            };

            if (sources.empty())
                return takeCleared();

            if (sources.size() == 1)
            {
                const auto src = sources.front().sourceNodeId;
                const auto held = getContaining (midiSlots, src, midiChannel);

                if (held < 0)
                    return takeCleared();

                if (! isNeededLater (step, midiChannel, src, midiChannel))
                    return held;

                const auto index = getFree (midiSlots);
                ops.add (new CopyMidiBufferOp (held, index));
                return index;
            }

            int used = -1, index = -1;

            for (size_t i = 0; i < sources.size(); ++i)
            {
                const auto held = getContaining (midiSlots, sources[i].sourceNodeId, midiChannel);

                if (held >= 0 && ! isNeededLater (step, midiChannel, sources[i].sourceNodeId, midiChannel))
                {
                    used = (int) i;
                    index = held;
                    break;
                }
            }

            if (used < 0)
            {
                index = getFree (midiSlots);
                const auto held = getContaining (midiSlots, sources.front().sourceNodeId, midiChannel);

                if (held >= 0)
                    ops.add (new CopyMidiBufferOp (held, index));
                else
                    ops.add (new ClearMidiBufferOp (index));

                used = 0;
            }

            for (size_t i = 0; i < sources.size(); ++i)
                if ((int) i != used)
                    if (const auto held = getContaining (midiSlots, sources[i].sourceNodeId, midiChannel); held >= 0)
                        ops.add (new AddMidiBufferOp (held, index));

            return index;
        }

        void compileNode (PluginGraphNode& node, int step)
        {
            auto& p = *node.getProcessor();
            const auto ins = p.getTotalNumInputChannels();
            const auto outs = p.getTotalNumOutputChannels();
            const auto id = node.getNodeId();

            const auto latency = inputLatencies[id];
            juce::Array<int> channels;

            for (int c = 0; c < ins; ++c)
            {
                const auto index = compileAudioInput (node, c, outs, step, latency);
                channels.add (index);

                if (c < outs)
                    audioSlots[(size_t) index] = { id, c };
            }

            for (int c = ins; c < outs; ++c)
            {
                const auto index = getFree (audioSlots);
                channels.add (index);
                audioSlots[(size_t) index] = { id, c };
            }

            const auto midiIndex = compileMidiInput (node, step);

            if (p.producesMidi())
                midiSlots[(size_t) midiIndex] = { id, midiChannel };

            if (outs == 0)
                totalLatency = latency;

            while (channels.size() < juce::jmax (1, ins, outs))
                channels.add (0);

            processes.push_back ({ &node, channels, midiIndex, ops.size() });
            ops.add (nullptr);   // filled once the scratch buffer exists
        }

        const PluginGraph& graph;
        const juce::Array<PluginGraphNode*>& orderedNodes;
        RenderSequence& seq;
        std::vector<Slot> audioSlots, midiSlots;
        std::map<juce::uint32, int> delays, inputLatencies, steps;
        std::set<std::pair<juce::uint32, int>> summedInputs;
        int totalLatency = 0;
    };

    //==============================================================================
    PluginGraph::PluginGraph (const juce::AudioProcessor::BusesProperties& buses)
        : InternalPluginBase (graphNode, buses)
    {
        configureToCurrentDevice();
        PluginGraph::createIONodes();
    }

    juce::AudioProcessor::BusesProperties PluginGraph::makeOutputOnlyBuses()
    {
        return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    PluginGraph::PluginGraph()
        : PluginGraph (juce::AudioProcessor::BusesProperties()
                           .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                           .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    PluginGraph::~PluginGraph()
    {
        cancelPendingUpdate();

        delete pendingSequence.exchange (nullptr);
        delete activeSequence;
        activeSequence = nullptr;
        collectRetiredSequences();

        clear();
        cancelPendingUpdate();
        audioInputNode = nullptr;
        audioOutputNode = nullptr;
        midiInputNode = nullptr;
    }

    void PluginGraph::configureToCurrentDevice()
    {
        if (auto* manager = cmn::AppBase::getAudioDeviceManagerWithoutCreating())
        {
            if (auto* device = manager->getCurrentAudioDevice())
            {
                auto* in = getBus (true, 0);
                auto* out = getBus (false, 0);
                setPlayConfigDetails (in != nullptr ? in->getNumberOfChannels() : 0,
                                      out != nullptr ? out->getNumberOfChannels() : 0,
                                      device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
            }
        }
    }

    //==============================================================================
    juce::AudioPluginFormatManager& PluginGraph::getFormatManager()
    {
        auto& hooks = getHooks();

        if (hooks.formatManager != nullptr)
            return *hooks.formatManager;

        if (hooks.ownFormats == nullptr)
        {
            // Published before the formats are added: building the internal format's catalogue
            // makes graph plug-ins, whose I/O nodes come from the I/O format added first.
            auto* formats = new OwnFormats();
            hooks.ownFormats = formats;
            formats->addOwnFormats();
        }

        return *hooks.ownFormats;
    }

    void PluginGraph::setFormatManager (juce::AudioPluginFormatManager* manager)  { getHooks().formatManager = manager; }
    void PluginGraph::setHostedPluginRule (HostedPluginRule rule)                 { getHooks().hostedRule = std::move (rule); }
    void PluginGraph::setWarningHandler (WarningHandler handler)                  { getHooks().warningHandler = std::move (handler); }

    bool PluginGraph::isHostedPluginAllowed (const juce::PluginDescription& d)
    {
        auto& rule = getHooks().hostedRule;
        return rule != nullptr && rule (d);
    }

    namespace
    {
        void OwnFormats::addOwnFormats()
        {
            addFormat (new GraphIOPluginFormat());
            addFormat (new InternalPluginFormat());
        }

        OwnFormats::~OwnFormats()
        {
            if (getHooks().ownFormats == this)
                getHooks().ownFormats = nullptr;
        }
    }

    //==============================================================================
    juce::uint32 PluginGraph::nextNodeId()
    {
        return ++lastNodeId;
    }

    PluginGraphNode* PluginGraph::addNode (juce::AudioProcessor* p, juce::uint32 nodeId, bool ownsProcessor)
    {
        if (p == nullptr || p == this || getNodeForProcessor (p) != nullptr)
            return nullptr;

        if (nodeId == 0)
        {
            nodeId = nextNodeId();
        }
        else
        {
            removeNode (nodeId, true);

            auto last = lastNodeId.load();
            while (last < nodeId && ! lastNodeId.compare_exchange_weak (last, nodeId)) {}
        }

        p->setPlayHead (graphPlayHead);

        PluginGraphNode::Ptr node (new PluginGraphNode (nodeId, p, ownsProcessor));
        nodes.add (node);

        if (dynamic_cast<AudioInputPlugin*> (p) != nullptr)
            audioInputNode = node;
        else if (dynamic_cast<AudioOutputPlugin*> (p) != nullptr)
            audioOutputNode = node;
        else if (dynamic_cast<MidiInputPlugin*> (p) != nullptr)
            midiInputNode = node;
        else
            node->setName (makeUniqueNodeName (p));

        changed();
        triggerRebuild();

        node->setParentGraph (this);
        return node.get();
    }

    bool PluginGraph::removeNode (juce::uint32 nodeId, bool markChanged)
    {
        disconnectNode (nodeId);

        for (int i = nodes.size(); --i >= 0;)
        {
            PluginGraphNode::Ptr node = nodes.getUnchecked (i);

            if (node->getNodeId() != nodeId)
                continue;

            node->setRemoved();
            node->setParentGraph (nullptr);

            if (node == audioInputNode)  audioInputNode = nullptr;
            if (node == audioOutputNode) audioOutputNode = nullptr;
            if (node == midiInputNode)   midiInputNode = nullptr;

            nodes.remove (i);
            nodes.minimiseStorageOverheads();

            if (markChanged)
                changed();

            triggerRebuild();
            return true;
        }

        return false;
    }

    void PluginGraph::removeNodeForProcessor (juce::AudioProcessor* p)
    {
        if (auto* node = getNodeForProcessor (p))
        {
            const auto id = node->getNodeId();
            disconnectNode (id);
            removeNode (id, true);
        }
    }

    void PluginGraph::removeAllNodes()
    {
        const auto any = ! nodes.isEmpty();

        while (! nodes.isEmpty())
            removeNode (nodes.getFirst()->getNodeId(), false);

        if (any)
            changed();
    }

    void PluginGraph::clear()
    {
        while (! nodes.isEmpty())
            removeNode (nodes.getFirst()->getNodeId(), false);

        connections.clear();
        changed();
        audioInputNode = nullptr;
        audioOutputNode = nullptr;
        midiInputNode = nullptr;
        triggerRebuild();
    }

    PluginGraphNode* PluginGraph::getNodeForId (juce::uint32 nodeId) const
    {
        for (int i = nodes.size(); --i >= 0;)
            if (nodes.getUnchecked (i)->getNodeId() == nodeId)
                return nodes.getUnchecked (i).get();

        return nullptr;
    }

    PluginGraphNode* PluginGraph::getNodeForProcessor (juce::AudioProcessor* p) const
    {
        for (int i = nodes.size(); --i >= 0;)
            if (nodes.getUnchecked (i)->getProcessor() == p)
                return nodes.getUnchecked (i).get();

        return nullptr;
    }

    juce::String PluginGraph::makeUniqueNodeName (juce::AudioProcessor* p) const
    {
        const auto base = p->getName();

        for (int i = 1;; ++i)
        {
            const auto candidate = base + " " + juce::String (i);
            bool taken = false;

            for (auto* node : nodes)
                if (node->getName() == candidate)
                {
                    taken = true;
                    break;
                }

            if (! taken)
                return candidate;
        }
    }

    PluginGraphNode* PluginGraph::createNode (const juce::PluginDescription* d, double x, double y, juce::uint32 nodeId)
    {
        if (d == nullptr)
            return nullptr;

        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        auto& formats = getFormatManager();

        for (auto* format : formats.getFormats())
        {
            if (format->getName() == d->pluginFormatName && format->fileMightContainThisPluginType (d->fileOrIdentifier))
            {
                instance = formats.createPluginInstance (*d, getSampleRate() > 0 ? getSampleRate() : 44100.0,
                                                         getBlockSize() > 0 ? getBlockSize() : 512, error);
                break;
            }
        }

        if (instance == nullptr && error.isEmpty())
            error = "No compatible plug-in format exists for this plug-in";

        if (instance != nullptr)
        {
            auto* raw = instance.get();

            if (auto* node = addNode (raw, nodeId, true))
            {
                instance.release();
                raw->enableAllBuses();
                node->properties.set ("x_pos", x);
                node->properties.set ("y_pos", y);
                return node;
            }
        }

        showWarning ("Couldn't create filter '" + d->name + "'", error);
        return nullptr;
    }

    void PluginGraph::createIONodes()
    {
        for (auto* node : nodes)
        {
            auto* p = node->getProcessor();

            if (audioInputNode == nullptr && dynamic_cast<AudioInputPlugin*> (p) != nullptr)   audioInputNode = node;
            if (audioOutputNode == nullptr && dynamic_cast<AudioOutputPlugin*> (p) != nullptr) audioOutputNode = node;
            if (midiInputNode == nullptr && dynamic_cast<MidiInputPlugin*> (p) != nullptr)     midiInputNode = node;
        }

        juce::PluginDescription d;

        if (audioInputNode == nullptr)
        {
            AudioInputPlugin().fillInPluginDescription (d);
            audioInputNode = createNode (&d, 0.5, 0.1, 0);
        }

        if (midiInputNode == nullptr)
        {
            MidiInputPlugin().fillInPluginDescription (d);
            midiInputNode = createNode (&d, 0.25, 0.1, 0);
        }

        if (audioOutputNode == nullptr)
        {
            AudioOutputPlugin().fillInPluginDescription (d);
            audioOutputNode = createNode (&d, 0.5, 0.9, 0);
        }
    }

    bool PluginGraph::replaceIONode (PluginGraphNode::Ptr& slot, const juce::PluginDescription* d, double x, double y)
    {
        if (d == nullptr)
            return false;

        if (slot != nullptr)
        {
            const auto id = slot->getNodeId();
            disconnectNode (id);
            removeNode (id, false);
        }

        createNode (d, x, y, 0);
        return slot != nullptr;
    }

    bool PluginGraph::setAudioInputNode (const juce::PluginDescription* d)  { return replaceIONode (audioInputNode, d, 0.5, 0.1); }
    bool PluginGraph::setAudioOutputNode (const juce::PluginDescription* d) { return replaceIONode (audioOutputNode, d, 0.5, 0.9); }
    bool PluginGraph::setMidiInputNode (const juce::PluginDescription* d)   { return replaceIONode (midiInputNode, d, 0.25, 0.1); }

    void PluginGraph::getNodePosition (juce::uint32 nodeId, double& x, double& y) const
    {
        x = y = 0.0;

        if (auto* node = getNodeForId (nodeId))
        {
            x = (double) node->properties.getWithDefault ("x_pos", 0.0);
            y = (double) node->properties.getWithDefault ("y_pos", 0.0);
        }
    }

    void PluginGraph::setNodePosition (juce::uint32 nodeId, double x, double y)
    {
        if (auto* node = getNodeForId (nodeId))
        {
            node->properties.set ("x_pos", juce::jlimit (0.0, 1.0, x));
            node->properties.set ("y_pos", juce::jlimit (0.0, 1.0, y));
        }
    }

    //==============================================================================
    const PluginGraphConnection* PluginGraph::getConnectionBetween (juce::uint32 srcId, int srcChannel,
                                                                    juce::uint32 dstId, int dstChannel) const
    {
        if (! isChannelRangeValid (srcId, srcChannel, dstId, dstChannel))
            return nullptr;

        const PluginGraphConnection key (srcId, srcChannel, dstId, dstChannel);
        auto* begin = connections.begin();
        auto* end = connections.end();
        auto* it = std::lower_bound (begin, end, &key, [] (const PluginGraphConnection* a, const PluginGraphConnection* b) { return *a < *b; });

        return (it != end && **it == key) ? *it : nullptr;
    }

    bool PluginGraph::isChannelRangeValid (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel) const
    {
        auto* src = getNodeForId (srcId);
        auto* dst = getNodeForId (dstId);

        if (src == nullptr || dst == nullptr)
            return false;

        const auto srcOk = srcChannel == midiChannel || (srcChannel >= 0 && srcChannel < src->getProcessor()->getTotalNumOutputChannels());
        const auto dstOk = dstChannel == midiChannel || (dstChannel >= 0 && dstChannel < dst->getProcessor()->getTotalNumInputChannels());
        return srcOk && dstOk;
    }

    bool PluginGraph::canConnect (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel) const
    {
        if (srcChannel < 0 || dstChannel < 0 || srcId == dstId)
            return false;

        if ((srcChannel == midiChannel) != (dstChannel == midiChannel))
            return false;

        auto* src = getNodeForId (srcId);

        if (src == nullptr
            || (srcChannel == midiChannel && ! src->getProcessor()->producesMidi())
            || (srcChannel != midiChannel && srcChannel >= src->getProcessor()->getTotalNumOutputChannels()))
            return false;

        auto* dst = getNodeForId (dstId);

        if (dst == nullptr
            || (dstChannel == midiChannel && ! dst->getProcessor()->acceptsMidi())
            || (dstChannel != midiChannel && dstChannel >= dst->getProcessor()->getTotalNumInputChannels()))
            return false;

        return getConnectionBetween (srcId, srcChannel, dstId, dstChannel) == nullptr;
    }

    const PluginGraphConnection* PluginGraph::addConnection (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel)
    {
        if (! canConnect (srcId, srcChannel, dstId, dstChannel))
            return nullptr;

        auto* c = new PluginGraphConnection (srcId, srcChannel, dstId, dstChannel);
        auto* pos = std::upper_bound (connections.begin(), connections.end(), c,
                                      [] (const PluginGraphConnection* a, const PluginGraphConnection* b) { return *a < *b; });
        connections.insert ((int) (pos - connections.begin()), c);

        changed();
        triggerRebuild();
        return c;
    }

    void PluginGraph::removeConnection (int index)
    {
        connections.remove (index);
        changed();
        triggerRebuild();
    }

    bool PluginGraph::removeConnection (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel)
    {
        const PluginGraphConnection key (srcId, srcChannel, dstId, dstChannel);
        bool any = false;

        for (int i = connections.size(); --i >= 0;)
            if (*connections.getUnchecked (i) == key)
            {
                removeConnection (i);
                any = true;
            }

        return any;
    }

    bool PluginGraph::disconnectNode (juce::uint32 nodeId)
    {
        bool any = false;

        for (int i = connections.size(); --i >= 0;)
        {
            auto* c = connections.getUnchecked (i);

            if (c->sourceNodeId == nodeId || c->destNodeId == nodeId)
            {
                removeConnection (i);
                any = true;
            }
        }

        return any;
    }

    void PluginGraph::removeAllConnections()
    {
        connections.clear();
        changed();
    }

    bool PluginGraph::isConnectionLegal (const PluginGraphConnection& c) const
    {
        auto* src = getNodeForId (c.sourceNodeId);
        auto* dst = getNodeForId (c.destNodeId);

        if (src == nullptr || dst == nullptr)
            return false;

        const auto srcOk = c.sourceChannelIndex == midiChannel
                             ? src->getProcessor()->producesMidi()
                             : juce::isPositiveAndBelow (c.sourceChannelIndex, src->getProcessor()->getTotalNumOutputChannels());
        const auto dstOk = c.destChannelIndex == midiChannel
                             ? dst->getProcessor()->acceptsMidi()
                             : juce::isPositiveAndBelow (c.destChannelIndex, dst->getProcessor()->getTotalNumInputChannels());
        return srcOk && dstOk;
    }

    bool PluginGraph::removeIllegalConnections()
    {
        bool any = false;

        for (int i = connections.size(); --i >= 0;)
            if (! isConnectionLegal (*connections.getUnchecked (i)))
            {
                removeConnection (i);
                any = true;
            }

        return any;
    }

    void PluginGraph::getConnectionsOfNode (juce::uint32 nodeId, std::vector<const PluginGraphConnection*>& out) const
    {
        out.clear();

        for (auto* c : connections)
            if (c->sourceNodeId == nodeId || c->destNodeId == nodeId)
                out.push_back (c);
    }

    void PluginGraph::connectInputToNode (juce::uint32 nodeId, AddedConnections* added, int maxChannels)
    {
        if (added != nullptr)
            added->clear();

        auto* node = getNodeForId (nodeId);

        if (node == nullptr || audioInputNode == nullptr)
            return;

        const auto s = juce::jmin (audioInputNode->getProcessor()->getTotalNumOutputChannels(), maxChannels);
        const auto d = node->getProcessor()->getTotalNumInputChannels();

        if (s > 0 && d > 0)
            for (int i = 0; i < juce::jmax (s, d); ++i)
                if (auto* c = addConnection (audioInputNode->getNodeId(), juce::jmin (i, s - 1), nodeId, juce::jmin (i, d - 1)))
                    if (added != nullptr)
                        added->push_back (c);

        if (midiInputNode != nullptr)
            if (auto* c = addConnection (midiInputNode->getNodeId(), midiChannel, nodeId, midiChannel))
                if (added != nullptr)
                    added->push_back (c);
    }

    void PluginGraph::connectNodeToOutput (juce::uint32 nodeId, AddedConnections* added, int maxChannels)
    {
        if (added != nullptr)
            added->clear();

        auto* node = getNodeForId (nodeId);

        if (node == nullptr || audioOutputNode == nullptr)
            return;

        const auto d = juce::jmin (audioOutputNode->getProcessor()->getTotalNumInputChannels(), maxChannels);
        const auto s = node->getProcessor()->getTotalNumOutputChannels();

        if (s > 0 && d > 0)
            for (int i = 0; i < juce::jmax (s, d); ++i)
                if (auto* c = addConnection (nodeId, juce::jmin (i, s - 1), audioOutputNode->getNodeId(), juce::jmin (i, d - 1)))
                    if (added != nullptr)
                        added->push_back (c);
    }

    void PluginGraph::connectInputToOutput (AddedConnections* added)
    {
        if (audioInputNode == nullptr || audioOutputNode == nullptr)
            return;

        const auto c = audioInputNode->getProcessor()->getTotalNumOutputChannels();
        const auto n = audioOutputNode->getProcessor()->getTotalNumInputChannels();
        const auto in = audioInputNode->getNodeId(), out = audioOutputNode->getNodeId();

        auto connect = [&] (int s, int d)
        {
            if (auto* made = addConnection (in, s, out, d))
                if (added != nullptr)
                    added->push_back (made);
        };

        if (c == 1)
            for (int i = 0; i < n; ++i)
                connect (0, i);
        else
            for (int i = 0; i < juce::jmin (c, n); ++i)
                connect (i, i);
    }

    //==============================================================================
    void PluginGraph::changed()
    {
        changedFlag = true;
        sendChangeMessage();
    }

    void PluginGraph::clearChangedFlag()
    {
        if (changedFlag)
        {
            changedFlag = false;
            sendChangeMessage();
        }
    }

    //==============================================================================
    void PluginGraph::handleAsyncUpdate()
    {
        buildRenderSequence();
    }

    void PluginGraph::buildRenderSequence()
    {
        auto seq = std::make_unique<RenderSequence>();
        const auto rate = getSampleRate();
        const auto blockSize = juce::jmax (1, getBlockSize());
        int totalLatency = 0;

        {
            std::unique_ptr<juce::MessageManagerLock> mml;

            if (! juce::MessageManager::existsAndIsCurrentThread())
                mml = std::make_unique<juce::MessageManagerLock>();

            // Which nodes feed each node, directly or through others.
            std::map<juce::uint32, std::set<juce::uint32>> feeders;

            for (auto* c : connections)
                feeders[c->destNodeId].insert (c->sourceNodeId);

            std::map<juce::uint32, std::set<juce::uint32>> reach;

            for (auto& [dst, direct] : feeders)
            {
                auto& all = reach[dst];
                std::vector<juce::uint32> stack (direct.begin(), direct.end());

                while (! stack.empty())
                {
                    const auto id = stack.back();
                    stack.pop_back();

                    if (! all.insert (id).second)
                        continue;

                    if (const auto it = feeders.find (id); it != feeders.end())
                        stack.insert (stack.end(), it->second.begin(), it->second.end());
                }
            }

            auto feeds = [&] (juce::uint32 src, juce::uint32 dst)
            {
                const auto it = reach.find (dst);
                return it != reach.end() && it->second.count (src) > 0;
            };

            for (auto* node : nodes)
                node->prepare (rate, blockSize, this);

            juce::Array<PluginGraphNode*> ordered;

            for (auto* node : nodes)
            {
                int insertAt = ordered.size();

                for (int i = 0; i < ordered.size(); ++i)
                    if (feeds (node->getNodeId(), ordered.getUnchecked (i)->getNodeId()))
                    {
                        insertAt = i;
                        break;
                    }

                ordered.insert (insertAt, node);
            }

            SequenceCompiler compiler (*this, ordered, *seq);

            seq->outputInPlace = true;
            bool outputSeen = false;

            for (auto* node : ordered)
            {
                if (auto* internal = dynamic_cast<InternalPluginBase*> (node->getProcessor()))
                {
                    if (internal->getNodeKind() == InternalPluginBase::audioOutputNode)
                        outputSeen = true;
                    else if (internal->getNodeKind() == InternalPluginBase::audioInputNode && outputSeen)
                        seq->outputInPlace = false;
                }
            }

            seq->blockSize = blockSize;
            seq->scratch.setSize (compiler.getNumAudio(), blockSize);
            seq->scratch.clear();

            for (int i = 0; i < compiler.getNumMidi(); ++i)
            {
                auto* buffer = seq->midiBuffers.add (new juce::MidiBuffer());
                buffer->ensureSize (midiBufferReserveBytes);
            }

            seq->outputAccumulator.setSize (juce::jmax (1, getTotalNumOutputChannels()), blockSize);
            seq->outputAccumulator.clear();
            seq->midiOutput.ensureSize (midiBufferReserveBytes);
            seq->chunkMidiIn.ensureSize (midiBufferReserveBytes);
            seq->chunkMidiOut.ensureSize (midiBufferReserveBytes);

            for (const auto& process : compiler.processes)
                compiler.ops.set (process.opIndex, new ProcessBufferOp (process.node, process.channels, process.midiBuffer, seq->scratch), true);

            compiler.ops.swapWith (seq->ops);
            seq->makeSteps();
            totalLatency = compiler.getTotalLatency();
        }

        lastBuiltOpCount = seq->ops.size();
        lastBuiltScratchChannels = seq->scratch.getNumChannels();
        lastBuiltDescription.clearQuick();

        for (auto* op : seq->ops)
            lastBuiltDescription.add (describeOp (*op));

        publish (std::move (seq));

        if (totalLatency != getLatencySamples())
            setLatencySamples (totalLatency);
    }

    void PluginGraph::clearRenderSequence()
    {
        publish (std::make_unique<RenderSequence>());
        lastBuiltOpCount = 0;
        lastBuiltScratchChannels = 0;
        lastBuiltDescription.clear();
    }

    void PluginGraph::publish (std::unique_ptr<RenderSequence> seq)
    {
        collectRetiredSequences();

        // A sequence the audio thread never picked up is deleted here; one it runs is retired
        // by the audio thread and freed by a later collection.
        delete pendingSequence.exchange (seq.release(), std::memory_order_acq_rel);
    }

    void PluginGraph::collectRetiredSequences()
    {
        const auto scope = retireFifo.read (retireFifo.getNumReady());

        scope.forEach ([this] (int index)
        {
            delete retired[index];
            retired[index] = nullptr;
        });
    }

    PluginGraph::RenderSequence* PluginGraph::acquireSequence() noexcept
    {
        if (pendingSequence.load (std::memory_order_relaxed) == nullptr)
            return activeSequence;

        if (activeSequence != nullptr && retireFifo.getFreeSpace() == 0)
            return activeSequence;   // the message thread has not collected yet: keep the old one a block longer

        auto* fresh = pendingSequence.exchange (nullptr, std::memory_order_acq_rel);

        if (fresh == nullptr)
            return activeSequence;

        if (activeSequence != nullptr)
        {
            const auto scope = retireFifo.write (1);
            scope.forEach ([this] (int index) { retired[index] = activeSequence; });
        }

        activeSequence = fresh;
        return activeSequence;
    }

    //==============================================================================
    void PluginGraph::prepareToPlay (double sampleRate, int blockSize)
    {
        setRateAndBufferSizeDetails (sampleRate, blockSize);
        buildRenderSequence();
    }

    void PluginGraph::releaseResources()
    {
        // The sequence stays: it is sized for the block and freed on the message thread only.
    }

    void PluginGraph::renderChunk (RenderSequence& seq, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midiIn,
                                   juce::MidiBuffer& midiOut, int n) noexcept
    {
        seq.midiOutput.clear();

        currentInput = &audio;
        currentOutput = seq.outputInPlace ? &audio : &seq.outputAccumulator;
        currentMidiInput = &midiIn;
        currentMidiOutput = &seq.midiOutput;
        outputWritten = false;
        outputChannels = seq.outputAccumulator.getNumChannels();
        currentLength = juce::jmin (n, seq.outputAccumulator.getNumSamples());

        if (renderSuspendCount.load (std::memory_order_relaxed) == 0)
            seq.perform (n);

        const auto bytes = (size_t) n * sizeof (float);

        // Written in place, the first output has silenced what it does not cover.
        if (! (seq.outputInPlace && outputWritten))
        {
            for (int c = 0; c < audio.getNumChannels(); ++c)
            {
                if (outputWritten && c < seq.outputAccumulator.getNumChannels())
                    std::memcpy (audio.getWritePointer (c), seq.outputAccumulator.getReadPointer (c), bytes);
                else
                    std::memset (audio.getWritePointer (c), 0, bytes);
            }
        }

        midiOut.clear();
        midiOut.addEvents (seq.midiOutput, 0, n, 0);

        currentInput = nullptr;
        currentOutput = nullptr;
        currentMidiInput = nullptr;
        currentMidiOutput = nullptr;
    }

    void PluginGraph::addToOutput (const juce::AudioBuffer<float>& buffer, int n) noexcept
    {
        auto* output = currentOutput;

        if (output == nullptr)
            return;

        n = juce::jmin (n, buffer.getNumSamples(), output->getNumSamples());
        const auto channels = juce::jmin (buffer.getNumChannels(), output->getNumChannels(), outputChannels);

        if (outputWritten)
        {
            for (int c = 0; c < channels; ++c)
                addSamples (output->getWritePointer (c), buffer.getReadPointer (c), n);

            return;
        }

        // The first writer: channels and samples of the block it does not cover are silent.
        const auto blockLength = juce::jmax (n, currentLength);

        for (int c = 0; c < output->getNumChannels(); ++c)
        {
            auto* dest = output->getWritePointer (c);

            if (c < channels)
            {
                std::memcpy (dest, buffer.getReadPointer (c), (size_t) n * sizeof (float));
                juce::FloatVectorOperations::clear (dest + n, blockLength - n);
            }
            else
            {
                juce::FloatVectorOperations::clear (dest, blockLength);
            }
        }

        outputWritten = true;
    }

    void PluginGraph::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        auto* seq = acquireSequence();
        const auto n = buffer.getNumSamples();

        if (seq == nullptr || seq->blockSize <= 0)
        {
            buffer.clear();
            midi.clear();
            return;
        }

        if (n <= seq->blockSize)
        {
            seq->chunkMidiOut.clear();
            renderChunk (*seq, buffer, midi, seq->chunkMidiOut, n);
            midi.clear();
            midi.addEvents (seq->chunkMidiOut, 0, n, 0);
            return;
        }

        // A block longer than prepared is rendered in parts, since nothing may grow here.
        juce::MidiBuffer& outAll = seq->chunkMidiOut;
        outAll.clear();

        float* channelPointers[64] {};
        const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) std::size (channelPointers));

        for (int start = 0; start < n; start += seq->blockSize)
        {
            const auto len = juce::jmin (seq->blockSize, n - start);

            for (int c = 0; c < numChannels; ++c)
                channelPointers[c] = buffer.getWritePointer (c, start);

            juce::AudioBuffer<float> part (channelPointers, numChannels, len);

            seq->chunkMidiIn.clear();
            seq->chunkMidiIn.addEvents (midi, start, len, -start);

            // The chunk's input MIDI is consumed by the operations before its output replaces it.
            renderChunk (*seq, part, seq->chunkMidiIn, seq->chunkMidiIn, len);
            outAll.addEvents (seq->chunkMidiIn, 0, len, start);
        }

        midi.clear();
        midi.addEvents (outAll, 0, n, 0);
    }

    void PluginGraph::reset()
    {
        const juce::ScopedLock sl (getCallbackLock());

        for (auto* node : nodes)
            node->getProcessor()->reset();
    }

    void PluginGraph::setNonRealtime (bool isNonRealtime) noexcept
    {
        const juce::ScopedLock sl (getCallbackLock());
        juce::AudioProcessor::setNonRealtime (isNonRealtime);

        for (auto* node : nodes)
            node->getProcessor()->setNonRealtime (isNonRealtime);
    }

    void PluginGraph::setPlayHead (juce::AudioPlayHead* newPlayHead)
    {
        const juce::ScopedLock sl (getCallbackLock());
        graphPlayHead = newPlayHead;
        juce::AudioProcessor::setPlayHead (newPlayHead);

        for (auto* node : nodes)
            node->getProcessor()->setPlayHead (newPlayHead);
    }

    bool PluginGraph::isBusesLayoutSupported (const BusesLayout& layouts) const
    {
        return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet();
    }

    void PluginGraph::attachedToGraph()
    {
        if (auto* parent = getParentGraph())
        {
            setPlayConfigDetails (parent->getTotalNumOutputChannels(), parent->getTotalNumInputChannels(),
                                  getSampleRate(), getBlockSize());
            updateHostDisplay();
        }
    }
}
