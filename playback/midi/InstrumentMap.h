#pragma once

#include "playback/midi/InstrumentSynth.h"

#include <map>
#include <memory>

namespace pvl
{
    class InstrumentManager;

    /** A named map from the instrument numbers 0 (drum kit) to 128 (General MIDI program 127)
        to synth configurations. After reading, resetting or filling it holds every number.

        Stored as an element "Map" with the attribute "name" and a child "synth" ("instr",
        "name", "uid") per instrument whose configuration is not the default one.
    */
    class InstrumentMap
    {
    public:
        static constexpr const char* mapTag = "Map";
        static constexpr const char* defaultName = "Default";
        static constexpr int firstInstrument = 0, lastInstrument = 128;

        explicit InstrumentMap (InstrumentManager& owner);
        virtual ~InstrumentMap() = default;

        const juce::String& getName() const noexcept                { return name; }
        void setName (const juce::String& newName)                  { name = newName; }

        /** The configuration of an instrument; null for a number the map does not hold. */
        std::shared_ptr<InstrumentSynth> getSynth (int instrument) const;

        /** Sets an instrument's configuration; numbers outside 0..128 are ignored. */
        void setSynth (int instrument, std::shared_ptr<InstrumentSynth> synth);

        const std::map<int, std::shared_ptr<InstrumentSynth>>& getEntries() const noexcept { return entries; }

        void fillDefaults();
        void reset();
        void setAllDefault();
        void replaceSynth (const InstrumentSynth* synth, const std::shared_ptr<InstrumentSynth>& replacement);

        std::shared_ptr<InstrumentMap> clone() const;

        /** Tests the plug-ins of one instrument's configuration (every one for a negative
            number) and reports the instruments whose plug-ins are missing. */
        bool checkSynths (juce::String& report, int instrument);

        void readXml (const juce::XmlElement& element);
        void writeXml (juce::XmlElement& element) const;

    private:
        InstrumentManager& manager;
        juce::String name { defaultName };
        std::map<int, std::shared_ptr<InstrumentSynth>> entries;

        JUCE_LEAK_DETECTOR (InstrumentMap)
    };
}
