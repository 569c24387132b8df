#include "score/model/EffectTremoloPicking.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    void EffectTremoloPicking::copyTo (EffectTremoloPicking& target) const noexcept
    {
        target.reset();
        target.duration = duration;
    }

    std::shared_ptr<EffectTremoloPicking> EffectTremoloPicking::clone (SongFactory& factory) const
    {
        auto copy = factory.createEffectTremoloPicking();
        copyTo (*copy);
        return copy;
    }

    void EffectTremoloPicking::readXml (const juce::XmlElement& element)
    {
        const auto value = ModelXml::getInt (element, "duration", Duration::quarter);
        duration.setValue (Duration::isValidNoteValue (value) ? value : (int) Duration::quarter);
    }

    void EffectTremoloPicking::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("duration", duration.getValue());
    }
}
