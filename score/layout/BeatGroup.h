#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace pvl
{
    class VoiceImpl;
    class Note;
    class LayoutBase;

    /** A beamed group of voices inside one measure, with its stem direction and the outer notes
        that place its beam line. */
    class BeatGroup
    {
    public:
        /** A group of the voice index (the first field decides the stem side of several voices). */
        explicit BeatGroup (int voiceIndex);

        /** Adds a voice with its highest and lowest note by value. */
        void addVoice (VoiceImpl& voice, Note* highest, Note* lowest);

        /** The y of the beam line at x (pixels relative to the staff top); see the class notes. */
        int getBeamY (const LayoutBase& layout, int x) const;

        int getVoiceIndex() const noexcept                      { return voiceIndex; }
        int getDirection() const noexcept                       { return direction; }
        void setDirection (int newDirection) noexcept           { direction = newDirection; }
        const std::vector<VoiceImpl*>& getVoices() const noexcept { return voices; }

        Note* firstLowest = nullptr;
        Note* firstHighest = nullptr;
        Note* lastLowest = nullptr;
        Note* lastHighest = nullptr;
        Note* highest = nullptr;
        Note* lowest = nullptr;

    private:
        int voiceIndex = 0;
        int direction = 0;
        std::vector<VoiceImpl*> voices;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatGroup)
    };
}
