#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
    class AudioPlayHead;
}

namespace pvl
{
    class SongDoc;

    /** The Vorn amp-modeller processor of a song document: plays the live guitar through the
        application's one modeller instance while the song plays. The modeller's graph player is
        not built yet: the processor keeps its document, whether it is attached to the audio
        device, the play head it hands the instance, and the instance's enable switch, whose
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

        /** Attaches the play-along player to the audio device (detaching it first), fed to the
            document's recorder. */
        void attachToAudioDevice()                                          { attached = true; }
        void detachFromAudioDevice()                                        { attached = false; }
        bool isAttachedToAudioDevice() const noexcept                       { return attached; }

        /** Gives the player, and through it the application's modeller instance, a new play head
            (null for none); answers the previous one. */
        juce::AudioPlayHead* setPlayHead (juce::AudioPlayHead* newPlayHead);
        juce::AudioPlayHead* getPlayHead() const noexcept                   { return playHead; }

        SongDoc& getDocument() const noexcept                               { return document; }

    private:
        SongDoc& document;
        juce::AudioPlayHead* playHead = nullptr;
        bool enabled = true;
        bool attached = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornProcessor)
    };
}
