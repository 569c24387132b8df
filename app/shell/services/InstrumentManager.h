#pragma once

#include <juce_events/juce_events.h>
#include <juce_data_structures/juce_data_structures.h>

namespace pvl
{
    /** The instrument-to-synthesizer maps, in the least form the application shell needs: a
        member of the app-global object that reads its stored maps at start-up and listens to the
        plug-in list.

        The MIDI players' own implementation (playback/) replaces this one with the maps
        themselves and the synthesizer choice.
    */
    class InstrumentManager : public juce::ChangeListener
    {
    public:
        /** The XML values of the instruments settings file that hold the maps. */
        static constexpr const char* instrumentMapsKey = "InstrumentMaps.x64";
        static constexpr const char* customSynthsKey = "CustomSynths.x64";

        InstrumentManager() = default;
        ~InstrumentManager() override = default;

        /** Reads the stored maps from the instruments settings file (null: none); answers whether
            both were there. */
        bool initialise (const juce::PropertySet* instrumentSettings);

        /** The stored maps as read; null when missing. */
        const juce::XmlElement* getInstrumentMaps() const noexcept   { return instrumentMaps.get(); }
        const juce::XmlElement* getCustomSynths() const noexcept     { return customSynths.get(); }

        /** How many plug-in list changes were heard. */
        int getNumPluginListChanges() const noexcept                 { return numPluginListChanges; }

        /** The plug-in list changed. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++numPluginListChanges; }

    private:
        std::unique_ptr<juce::XmlElement> instrumentMaps, customSynths;
        int numPluginListChanges = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentManager)
    };
}
