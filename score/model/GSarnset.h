#pragma once

#include "score/model/PluginGraph.h"

namespace pvl
{
    /** A plug-in graph that a song keeps as a named plug-in set ("sarnset"), stored in the song
        file's plug-in set list with the graph's own XML form. */
    class GSarnset : public PluginGraph
    {
    public:
        /** The plug-in identifier of every plug-in set. */
        static constexpr const char* identifier = "{4563E46A-978D-4F4B-907C-0A4F34BE6EB5}";

        GSarnset();
        ~GSarnset() override;

        juce::String getName() const override;
        juce::String getIdentifier() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GSarnset)
    };
}
