#pragma once

#include "playback/graph/PluginGraphNode.h"

#include <memory>

namespace pvl
{
    class InstrumentSynth;
    class InstrumentSynthLoader;

    /** Told by a synth loader about the nodes it installed and when its queue ran empty. */
    class InstrumentSynthLoaderListener
    {
    public:
        virtual ~InstrumentSynthLoaderListener() = default;

        virtual void synthLoaded (int program, const std::shared_ptr<InstrumentSynth>& synth, PluginGraphNode* node) = 0;
        virtual void loaderFinished (InstrumentSynthLoader* loader) = 0;
    };
}
