#include "playback/midi/InstrumentMap.h"

#include "playback/midi/InstrumentManager.h"
#include "score/model/GeneralMidiTables.h"

namespace pvl
{
    namespace
    {
        bool isMapped (int instrument) noexcept
        {
            return instrument >= InstrumentMap::firstInstrument && instrument <= InstrumentMap::lastInstrument;
        }

        juce::String groupNameOf (int instrument)
        {
            for (const auto& group : getMidiInstrumentGroups())
                for (auto n : group.getInstruments())
                    if (n == instrument)
                        return group.getName();

            return {};
        }

        juce::String instrumentNameOf (int instrument)
        {
            const auto& table = getMidiInstruments();
            return instrument >= 0 && (size_t) instrument < table.size() ? table[(size_t) instrument].getName() : juce::String();
        }
    }

    InstrumentMap::InstrumentMap (InstrumentManager& owner) : manager (owner)
    {
    }

    std::shared_ptr<InstrumentSynth> InstrumentMap::getSynth (int instrument) const
    {
        const auto it = entries.find (instrument);
        return it != entries.end() ? it->second : nullptr;
    }

    void InstrumentMap::setSynth (int instrument, std::shared_ptr<InstrumentSynth> synth)
    {
        if (isMapped (instrument) && synth != nullptr)
            entries[instrument] = std::move (synth);
    }

    void InstrumentMap::fillDefaults()
    {
        for (int i = firstInstrument; i <= lastInstrument; ++i)
            if (entries[i] == nullptr)
                entries[i] = manager.getDefaultSynth();
    }

    void InstrumentMap::reset()
    {
        entries.clear();
        fillDefaults();
    }

    void InstrumentMap::setAllDefault()
    {
        for (int i = firstInstrument; i <= lastInstrument; ++i)
            entries[i] = manager.getDefaultSynth();
    }

    void InstrumentMap::replaceSynth (const InstrumentSynth* synth, const std::shared_ptr<InstrumentSynth>& replacement)
    {
        for (auto& [number, entry] : entries)
            if (entry.get() == synth)
                entry = replacement;
    }

    std::shared_ptr<InstrumentMap> InstrumentMap::clone() const
    {
        auto copy = std::make_shared<InstrumentMap> (manager);
        juce::XmlElement e ("clone_node");
        writeXml (e);
        copy->readXml (e);
        return copy;
    }

    bool InstrumentMap::checkSynths (juce::String& report, int instrument)
    {
        bool ok = true;

        for (auto& [number, synth] : entries)
        {
            if ((instrument >= 0 && number != instrument) || synth == nullptr)
                continue;

            juce::String block;
            ok = synth->checkPlugins (block) && ok;

            if (! synth->isAvailable())
                report << "For instrument \"" << groupNameOf (number) << "->" << instrumentNameOf (number) << "\":" << "\r\n"
                       << block << "\r\n";
        }

        return ok;
    }

    void InstrumentMap::readXml (const juce::XmlElement& element)
    {
        entries.clear();
        name = element.hasAttribute ("name") ? element.getStringAttribute ("name") : juce::String (defaultName);

        for (auto* child : element.getChildWithTagNameIterator (InstrumentSynth::synthTag))
        {
            if (! child->hasAttribute ("instr"))
                continue;

            const auto instrument = InstrumentSynth::parseDecimal (child->getStringAttribute ("instr"));

            if (! isMapped (instrument))
                continue;

            const auto identity = (juce::uint64) child->getStringAttribute ("uid").getHexValue64();

            if (auto synth = manager.findSynthById (identity))
                entries[instrument] = synth;
        }

        fillDefaults();
    }

    void InstrumentMap::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("name", name);

        for (const auto& [number, synth] : entries)
        {
            if (synth == nullptr || synth->getIdentity() == 0)
                continue;

            auto* child = element.createNewChildElement (InstrumentSynth::synthTag);
            child->setAttribute ("instr", number);
            child->setAttribute ("name", synth->getName());
            child->setAttribute ("uid", synth->getIdentityText());
        }
    }
}
