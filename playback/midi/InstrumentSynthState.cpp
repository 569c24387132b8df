#include "playback/midi/InstrumentSynthState.h"

#include "playback/graph/PluginGraphNode.h"

#include <cstring>

namespace pvl
{
    bool InstrumentSynthState::captureFrom (PluginGraphNode* node)
    {
        if (node == nullptr || node->getProcessor() == nullptr)
            return false;

        data.reset();
        node->getProcessor()->getStateInformation (data);
        return true;
    }

    bool InstrumentSynthState::applyTo (PluginGraphNode* node) const
    {
        if (node == nullptr || node->getProcessor() == nullptr)
            return false;

        if (! data.isEmpty())
            node->getProcessor()->setStateInformation (data.getData(), (int) data.getSize());

        return true;
    }

    bool InstrumentSynthState::operator== (const InstrumentSynthState& other) const
    {
        if (this == &other)
            return true;

        // Compared by hand: JUCE's block comparison hands a null pointer to memcmp for empty blocks.
        const auto sameData = data.getSize() == other.data.getSize()
                           && (data.isEmpty() || std::memcmp (data.getData(), other.data.getData(), data.getSize()) == 0);

        return sameData && gain == other.gain && transpose == other.transpose;
    }

    bool InstrumentSynthState::readXml (const juce::XmlElement& parent)
    {
        if (auto* e = parent.getChildByName (stateTag))
        {
            gain = (float) e->getDoubleAttribute ("gain", 1.0);
            transpose = juce::jlimit (minTranspose, maxTranspose, e->getIntAttribute ("transpose", 0));
            decodeBase64 (e->getAllSubText(), data);
        }

        return true;
    }

    void InstrumentSynthState::writeXml (juce::XmlElement& parent) const
    {
        auto* e = parent.createNewChildElement (stateTag);
        e->setAttribute ("gain", (double) gain);
        e->setAttribute ("transpose", transpose);
        e->addTextElement (data.toBase64Encoding());
    }

    void InstrumentSynthState::decodeBase64 (const juce::String& text, juce::MemoryBlock& block)
    {
        block.reset();

        const auto dot = text.indexOfChar ('.');

        if (dot < 0)
            return;

        const auto digits = text.substring (dot + 1);
        const auto carried = (juce::int64) digits.length() * 6 / 8;
        const auto declared = text.substring (0, dot).getLargeIntValue();
        const auto size = juce::jlimit ((juce::int64) 0, juce::jmin (carried, (juce::int64) maxDataBytes), declared);

        block.fromBase64Encoding (juce::String (size) + "." + digits);
    }
}
