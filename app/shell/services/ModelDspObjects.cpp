#include "app/shell/services/ModelDspObjects.h"

#include "dsp/LevelWatcher.h"
#include "dsp/MultiBandEQ.h"

namespace pvl
{
    namespace
    {
        /** Every equaliser the application makes has the ten octave bands. */
        constexpr int equaliserBands = 10;
    }

    ModelDspObjects& ModelDspObjects::getInstance()
    {
        static ModelDspObjects instance;
        return instance;
    }

    std::shared_ptr<cmn::MultiBandEQ> ModelDspObjects::createEqualizer()
    {
        return std::make_shared<cmn::MultiBandEQ> (equaliserBands);
    }

    void ModelDspObjects::readEqualizer (cmn::MultiBandEQ& equaliser, const juce::XmlElement& parent)
    {
        equaliser.readXml (parent);
    }

    void ModelDspObjects::writeEqualizer (const cmn::MultiBandEQ& equaliser, juce::XmlElement& parent)
    {
        equaliser.writeXml (parent);
    }

    bool ModelDspObjects::isEqualizerActive (const cmn::MultiBandEQ& equaliser)
    {
        return equaliser.isActive();
    }

    std::shared_ptr<cmn::LevelWatcher> ModelDspObjects::createLevelWatcher (const juce::String& name, int numChannels)
    {
        return std::make_shared<cmn::LevelWatcher> (name, numChannels);
    }
}
