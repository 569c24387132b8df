#pragma once

#include "playback/graph/InternalPluginBase.h"

namespace pvl
{
    /** The graph's audio input node: it delivers the audio that enters the graph. */
    class AudioInputPlugin final : public InternalPluginBase
    {
    public:
        /** The identifier stored in saved graphs; never changes. */
        static constexpr const char* identifier = "6B953924-3BD9-4E7A-976E-FBEC9556AA26";

        AudioInputPlugin();

        juce::String getIdentifier() const override                     { return identifier; }
        bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    };
}
