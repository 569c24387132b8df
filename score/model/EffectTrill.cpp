#include "score/model/EffectTrill.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    void EffectTrill::copyTo (EffectTrill& target) const noexcept
    {
        target.reset();
        target.fret = fret;
        target.duration = duration;
    }

    std::shared_ptr<EffectTrill> EffectTrill::clone (SongFactory& factory) const
    {
        auto copy = factory.createEffectTrill();
        copyTo (*copy);
        return copy;
    }

    void EffectTrill::readXml (const juce::XmlElement& element)
    {
        fret = ModelXml::getInt (element, "fret", 0);
        const auto value = ModelXml::getInt (element, "duration", Duration::quarter);
        duration.setValue (Duration::isValidNoteValue (value) ? value : (int) Duration::quarter);
    }

    void EffectTrill::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("fret", fret);
        element.setAttribute ("duration", duration.getValue());
    }
}
