#include "score/model/GSarnset.h"

namespace pvl
{
    GSarnset::GSarnset() = default;
    GSarnset::~GSarnset() = default;

    juce::String GSarnset::getName() const          { return "Sarnset"; }
    juce::String GSarnset::getIdentifier() const    { return identifier; }

    void GSarnset::saveToXml (juce::XmlElement& element) const
    {
        if (state == nullptr)
            return;

        for (int i = 0; i < state->getNumAttributes(); ++i)
            element.setAttribute (state->getAttributeName (i), state->getAttributeValue (i));

        for (auto* child : state->getChildIterator())
            element.addChildElement (new juce::XmlElement (*child));
    }

    bool GSarnset::loadFromXml (const juce::XmlElement& element)
    {
        state = std::make_unique<juce::XmlElement> (element);
        return true;
    }
}
