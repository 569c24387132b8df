#include "score/model/InstrumentDisplayNames.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/MidiInstrument.h"

namespace pvl
{
    namespace
    {
        InstrumentDisplayNames* currentLookup = nullptr;
    }

    juce::String InstrumentDisplayNames::getInstrumentName (int code) const
    {
        auto& instruments = getMidiInstruments();
        return instruments[(size_t) juce::jlimit (0, (int) instruments.size() - 1, code)].getName();
    }

    juce::String InstrumentDisplayNames::getSynthesizerName (int) const
    {
        return {};
    }

    InstrumentDisplayNames& InstrumentDisplayNames::get()
    {
        static InstrumentDisplayNames plain;
        return currentLookup != nullptr ? *currentLookup : plain;
    }

    void InstrumentDisplayNames::setCurrent (InstrumentDisplayNames* lookup) noexcept
    {
        currentLookup = lookup;
    }
}
