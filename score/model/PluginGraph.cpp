#include "score/model/PluginGraph.h"

namespace pvl
{
    PluginGraph::PluginGraph() = default;
    PluginGraph::~PluginGraph() = default;

    juce::String PluginGraph::getName() const           { return "PluginGraph"; }
    juce::String PluginGraph::getIdentifier() const     { return {}; }

    void PluginGraph::saveToXml (juce::XmlElement& element) const
    {
        if (state == nullptr)
            return;

        for (int i = 0; i < state->getNumAttributes(); ++i)
            element.setAttribute (state->getAttributeName (i), state->getAttributeValue (i));

        for (auto* child : state->getChildIterator())
            element.addChildElement (new juce::XmlElement (*child));
    }

    bool PluginGraph::loadFromXml (const juce::XmlElement& element)
    {
        state = std::make_unique<juce::XmlElement> (element);
        return true;
    }
}
