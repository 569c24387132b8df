#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class ChannelInfoParam;

    /** A flat snapshot of a score track's MIDI channel settings, exchanged with the readers and
        writers of other song formats: built for one write or one read and never kept in sync
        with the track. */
    class ChannelInfo
    {
    public:
        /** The program of a reset description. */
        static constexpr int defaultProgram = 25;

        /** The MIDI pan of a centred track. */
        static constexpr int centrePan = 64;

        ChannelInfo();
        virtual ~ChannelInfo();

        /** Every field back to its reset value; the parameter list emptied. */
        void reset();

        /** Resets the target, then copies every field; the parameters are appended to the
            target's list as the same shared objects. */
        void copyTo (ChannelInfo& target) const;

        //==============================================================================
        /** 1-based position of the track in its song's score-track list; 0 when not listed. */
        int channel = 0;
        juce::int16 bank = 0;
        juce::int16 program = defaultProgram;
        juce::int16 volume = 127;
        juce::int16 balance = centrePan;
        juce::int16 chorus = 0;
        juce::int16 reverb = 0;
        juce::int16 phaser = 0;
        juce::int16 tremolo = 0;
        juce::String name;
        std::vector<std::shared_ptr<ChannelInfoParam>> parameters;
        int stringCount = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelInfo)
    };
}
