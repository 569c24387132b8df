#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The plug-in host processor of a song document: plays the song's plug-in set between the
        audio device's input and output. Its graph player is not built yet: the processor keeps
        its document and whether the player is attached to the audio device. Message thread
        only. */
    class PlgHostProcessor
    {
    public:
        explicit PlgHostProcessor (SongDoc& document);
        ~PlgHostProcessor();

        /** Attaches the host's player to the audio device. */
        void attachToAudioDevice()                                          { attached = true; }
        void detachFromAudioDevice()                                        { attached = false; }
        bool isAttachedToAudioDevice() const noexcept                       { return attached; }

        SongDoc& getDocument() const noexcept                               { return document; }

    private:
        SongDoc& document;
        bool attached = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlgHostProcessor)
    };
}
