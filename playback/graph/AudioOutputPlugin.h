#pragma once

#include "playback/graph/InternalPluginBase.h"

namespace pvl
{
    /** The graph's audio output node: it collects the audio that leaves the graph. */
    class AudioOutputPlugin final : public InternalPluginBase
    {
    public:
        /** The identifier stored in saved graphs; never changes. */
        static constexpr const char* identifier = "31C77C47-0D2E-4273-8B68-887D08CB776B";

        AudioOutputPlugin();

        juce::String getIdentifier() const override                     { return identifier; }
        bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    };
}
