#include "score/model/Marker.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    void Marker::reset()
    {
        measure = 0;
        letter = {};
        text = {};
        colour = defaultColour;
    }

    void Marker::copyTo (Marker& target) const
    {
        target.reset();
        target.measure = measure;
        target.letter = letter;
        target.text = text;
        target.colour = colour;
    }

    std::shared_ptr<Marker> Marker::clone (SongFactory& factory) const
    {
        auto copy = factory.createMarker();
        copyTo (*copy);
        return copy;
    }

    void Marker::readXml (const juce::XmlElement& element)
    {
        letter = element.getStringAttribute ("letter");
        text = element.getStringAttribute ("text");
        colour = ModelXml::getHexColour (element, "color").value_or (defaultColour);
    }

    void Marker::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("letter", letter);
        element.setAttribute ("text", text);

        // Older readers ignore the attribute; without it the colour would be lost on saving.
        if (colour != defaultColour)
            ModelXml::setHexColour (element, "color", colour);
    }
}
