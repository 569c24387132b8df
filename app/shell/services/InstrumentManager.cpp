#include "app/shell/services/InstrumentManager.h"

namespace pvl
{
    bool InstrumentManager::initialise (const juce::PropertySet* instrumentSettings)
    {
        instrumentMaps.reset();
        customSynths.reset();

        if (instrumentSettings == nullptr)
            return false;

        instrumentMaps = instrumentSettings->getXmlValue (instrumentMapsKey);
        customSynths = instrumentSettings->getXmlValue (customSynthsKey);
        return instrumentMaps != nullptr && customSynths != nullptr;
    }
}
