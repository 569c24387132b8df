#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The Vorn amp-modeller processor of a song document. The modeller's plug-in instance is not
        built yet: the processor keeps its document and the instance's enable switch, whose
        parameter reads 1.0 when on and 0.0 when off. Message thread only. */
    class VornProcessor
    {
    public:
        explicit VornProcessor (SongDoc& document);
        ~VornProcessor();

        void setEnabled (bool shouldBeEnabled) noexcept                     { enabled = shouldBeEnabled; }
        bool isEnabled() const noexcept                                     { return enabled; }

        /** The enable switch as its parameter value. */
        float getEnableParameter() const noexcept                           { return enabled ? 1.0f : 0.0f; }

        SongDoc& getDocument() const noexcept                               { return document; }

    private:
        SongDoc& document;
        bool enabled = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornProcessor)
    };
}
