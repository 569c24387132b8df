#include "score/model/InstrString.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    std::shared_ptr<InstrString> InstrString::clone (SongFactory& factory) const
    {
        auto copy = factory.createInstrString();
        copyTo (*copy);
        return copy;
    }

    void InstrString::readXml (const juce::XmlElement& element, int stringNumber)
    {
        number = stringNumber;
        tuning = ModelXml::getInt (element, "tuning", 0);
    }

    void InstrString::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("id", number);
        element.setAttribute ("tuning", tuning);
    }
}
