#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace pvl
{
    class PluginGraph;
    class InternalPluginPanel;

    /** The base of the processors the program itself puts into a plug-in graph: the graph's
        input and output nodes, the internal effects, the built-in synthesizers and the graphs
        themselves.

        It adds a node kind, the graph that holds the processor, a bypass flag and the one saved
        state format of internal plug-ins: an XML element "plugin_params" with one attribute per
        parameter, "bypass_processing" and whatever a subclass adds in saveExtraState.

        The parent pointer is set on the message thread. The bypass flag is an atomic: it is
        written on the message thread and read by the plug-in's own processBlock.
    */
    class InternalPluginBase : public juce::AudioPluginInstance
    {
    public:
        enum NodeKind
        {
            audioInputNode = 0,
            audioOutputNode = 1,
            midiInputNode = 2,
            midiOutputNode = 3,
            synthNode = 4,
            effectNode = 5,
            graphNode = 6
        };

        /** The fixed plug-in file identifiers the internal formats recognise. */
        static constexpr const char* ioFileIdentifier = "D60962EC-9456-402D";
        static constexpr const char* internalFileIdentifier = "CDB282AC-59A0-4B57";

        /** The state element's tag and its bypass attribute. */
        static constexpr const char* stateTag = "plugin_params";
        static constexpr const char* bypassAttribute = "bypass_processing";

        explicit InternalPluginBase (int kind);
        InternalPluginBase (int kind, const juce::AudioProcessor::BusesProperties& buses);
        ~InternalPluginBase() override;

        //==============================================================================
        /** The plug-in's stable identifier text. */
        virtual juce::String getIdentifier() const = 0;

        /** True for the audio and MIDI input kinds. */
        virtual bool isInputNode() const;

        /** True for the audio and MIDI output kinds. */
        virtual bool isOutputNode() const;

        /** Called after the parent graph was set; the I/O kinds take the graph's channel layout. */
        virtual void attachedToGraph();

        /** Called after the parent graph was cleared. */
        virtual void detachedFromGraph() {}

        /** A new panel over the plug-in's parameters for the program's own windows, or null. */
        virtual InternalPluginPanel* createPanel()                          { return nullptr; }

        /** Lets a subclass add its own content to the saved state element. */
        virtual void saveExtraState (juce::XmlElement& state)               { juce::ignoreUnused (state); }

        /** Lets a subclass read back what saveExtraState wrote. */
        virtual void loadExtraState (const juce::XmlElement& state)         { juce::ignoreUnused (state); }

        /** Whether the plug-in honours the bypass flag. */
        virtual bool canBeBypassed() const                                  { return false; }

        /** The bypass flag. */
        virtual bool isBypassed() const                                     { return bypassed.load (std::memory_order_relaxed); }

        /** Stores the flag; calls bypassChanged only when it changed. */
        virtual void setBypassed (bool shouldBeBypassed);

        /** Called by setBypassed with the new value. */
        virtual void bypassChanged (bool newState)                          { juce::ignoreUnused (newState); }

        //==============================================================================
        /** The node kind given at construction. */
        int getNodeKind() const noexcept                                    { return nodeKind; }

        /** The graph that holds this processor, or null. */
        PluginGraph* getParentGraph() const noexcept                        { return parentGraph; }

        /** Stores the graph and calls attachedToGraph or detachedFromGraph. */
        void setParentGraph (PluginGraph* graph);

        /** Writes every parameter and the bypass flag into the element. */
        void writeParameters (juce::XmlElement& state) const;

        /** Reads every parameter and the bypass flag (without notification) from the element. */
        void readParameters (const juce::XmlElement& state);

        //==============================================================================
        const juce::String getName() const override;
        void prepareToPlay (double, int) override                           {}
        void releaseResources() override                                    {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using juce::AudioPluginInstance::processBlock;
        double getTailLengthSeconds() const override                        { return 0.0; }
        bool acceptsMidi() const override                                   { return nodeKind == midiOutputNode; }
        bool producesMidi() const override                                  { return nodeKind == midiInputNode; }
        juce::AudioProcessorEditor* createEditor() override                 { return nullptr; }
        bool hasEditor() const override                                     { return false; }
        int getNumPrograms() override                                       { return 0; }
        int getCurrentProgram() override                                    { return 0; }
        void setCurrentProgram (int) override                               {}
        const juce::String getProgramName (int) override                    { return {}; }
        void changeProgramName (int, const juce::String&) override          {}
        void getStateInformation (juce::MemoryBlock& dest) override;
        void setStateInformation (const void* data, int sizeInBytes) override;
        void fillInPluginDescription (juce::PluginDescription& description) const override;

    protected:
        /** Hands a parameter to the processor, which owns it from then on. Internal plug-ins keep
            their own PluginParameters, not JUCE's hosted-parameter wrappers. */
        void addParameter (juce::AudioProcessorParameter* parameter)      { juce::AudioProcessor::addParameter (parameter); }

    private:
        const int nodeKind;
        PluginGraph* parentGraph = nullptr;
        std::atomic<bool> bypassed { false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPluginBase)
    };
}
