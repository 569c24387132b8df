#include "score/model/EffectHarmonic.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    juce::String EffectHarmonic::getShortLabel (int harmonicType)
    {
        switch (harmonicType)
        {
            case natural:       return "N.H";
            case artificial:    return "A.H";
            case tapped:        return "T.H";
            case pinch:         return "P.H";
            case semi:          return "S.H";
            default:            return {};
        }
    }

    void EffectHarmonic::copyTo (EffectHarmonic& target) const noexcept
    {
        target.reset();
        target.type = type;
        target.data = data;
    }

    std::shared_ptr<EffectHarmonic> EffectHarmonic::clone (SongFactory& factory) const
    {
        auto copy = factory.createEffectHarmonic();
        copyTo (*copy);
        return copy;
    }

    void EffectHarmonic::readXml (const juce::XmlElement& element)
    {
        type = ModelXml::getInt (element, "type", 0);

        if (type != natural)
            data = ModelXml::getInt (element, "val", 0);
    }

    void EffectHarmonic::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("type", type);

        if (type != natural)
            element.setAttribute ("val", data);
    }
}
