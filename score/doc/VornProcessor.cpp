#include "score/doc/VornProcessor.h"

#include "score/model/TrackServices.h"
#include "score/model/VornPluginInstance.h"

namespace pvl
{
    VornProcessor::VornProcessor (SongDoc& doc)
        : document (doc)
    {
    }

    VornProcessor::~VornProcessor()
    {
        // Another document's processor may have taken the instance over meanwhile.
        if (auto* instance = TrackServices::getVornPluginInstance())
            if (playHead != nullptr && instance->getPlayHead() == playHead)
                instance->setPlayHead (nullptr);
    }

    juce::AudioPlayHead* VornProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
    {
        auto* previous = playHead;
        playHead = newPlayHead;

        if (auto* instance = TrackServices::getVornPluginInstance())
            instance->setPlayHead (newPlayHead);

        return previous;
    }
}
