#include "score/model/TimeSignature.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    bool TimeSignature::equals (const TimeSignature& other) const noexcept
    {
        return numerator == other.numerator && denominator.equals (other.denominator);
    }

    void TimeSignature::copyTo (TimeSignature& target) const noexcept
    {
        target.numerator = numerator;
        target.denominator = denominator;
    }

    std::shared_ptr<TimeSignature> TimeSignature::clone (SongFactory& factory) const
    {
        auto copy = factory.createTimeSignature();
        copyTo (*copy);
        return copy;
    }

    void TimeSignature::readXml (const juce::XmlElement& element)
    {
        numerator = ModelXml::getIntInRange (element, "numerator", 4, 1, maxNumerator);
        denominator.readXml (element);
    }

    void TimeSignature::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("numerator", numerator);
        denominator.writeXml (element);
    }
}
