#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl
{
    class PluginGraphNode;

    /** The saved state of a synth configuration: the linear gain and the transpose the channel
        graph applies, and the state data of the configuration's plug-in.

        Stored inside a configuration's element as a child "state" with the attributes "gain" and
        "transpose" and the data in JUCE's memory-block base-64 form as its text.
    */
    class InstrumentSynthState
    {
    public:
        static constexpr const char* stateTag = "state";

        /** The transpose readers accept, in semitones. */
        static constexpr int minTranspose = -24, maxTranspose = 24;

        /** The largest state a stored element may declare; anything beyond is cut off. */
        static constexpr int maxDataBytes = 64 * 1024 * 1024;

        InstrumentSynthState() = default;
        virtual ~InstrumentSynthState() = default;

        void setGain (float newGain) noexcept                   { gain = newGain; }
        float getGain() const noexcept                          { return gain; }

        void setTranspose (int semitones) noexcept              { transpose = semitones; }
        int getTranspose() const noexcept                       { return transpose; }

        juce::MemoryBlock& getData() noexcept                   { return data; }
        const juce::MemoryBlock& getData() const noexcept       { return data; }

        /** Takes the state the node's processor reports; false without node or processor. */
        bool captureFrom (PluginGraphNode* node);

        /** Gives the data to the node's processor (nothing when the data is empty); false
            without node or processor. */
        bool applyTo (PluginGraphNode* node) const;

        /** Same object, or equal data, gain (as floats) and transpose. */
        bool operator== (const InstrumentSynthState& other) const;
        bool operator!= (const InstrumentSynthState& other) const     { return ! operator== (other); }

        /** Reads the first child "state" of the parent when there is one; always true. */
        bool readXml (const juce::XmlElement& parent);

        /** Appends a child "state" to the parent. */
        void writeXml (juce::XmlElement& parent) const;

        /** Decodes JUCE's memory-block base-64 text into the block, which is emptied first. A
            declared size larger than the text can carry (or negative) is cut down to what it
            carries, so a damaged value never asks for a huge block. */
        static void decodeBase64 (const juce::String& text, juce::MemoryBlock& block);

    private:
        float gain = 1.0f;
        int transpose = 0;
        juce::MemoryBlock data;

        JUCE_LEAK_DETECTOR (InstrumentSynthState)
    };
}
