#include "score/model/EffectGrace.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    void EffectGrace::reset() noexcept
    {
        fret = 0;
        duration = 1;
        dynamic = 79;
        transition = noTransition;
        onBeat = false;
        dead = false;
    }

    void EffectGrace::copyTo (EffectGrace& target) const noexcept
    {
        target.reset();
        target.fret = fret;
        target.duration = duration;
        target.dynamic = dynamic;
        target.transition = transition;
        target.onBeat = onBeat;
        target.dead = dead;
    }

    std::shared_ptr<EffectGrace> EffectGrace::clone (SongFactory& factory) const
    {
        auto copy = factory.createEffectGrace();
        copyTo (*copy);
        return copy;
    }

    void EffectGrace::readXml (const juce::XmlElement& element)
    {
        dead = element.getBoolAttribute ("dead", false);
        onBeat = element.getBoolAttribute ("on_beat", false);
        fret = ModelXml::getInt (element, "fret", fret);
        duration = ModelXml::getInt (element, "duration", duration);
        dynamic = ModelXml::getInt (element, "dynamic", dynamic);
        transition = ModelXml::getInt (element, "transition", transition);
    }

    void EffectGrace::writeXml (juce::XmlElement& element) const
    {
        if (dead)
            ModelXml::setYes (element, "dead");

        if (onBeat)
            ModelXml::setYes (element, "on_beat");

        element.setAttribute ("fret", fret);
        element.setAttribute ("duration", duration);
        element.setAttribute ("dynamic", dynamic);
        element.setAttribute ("transition", transition);
    }
}
