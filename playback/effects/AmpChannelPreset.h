#pragma once

namespace pvl
{
    /** One channel voicing of the amp-head engine: how many clipper stages run, the type of
        every clipper and of the sag detector, and the pre-gain, blend and post-gain at gain 0
        (Lo) and at gain 1 (Hi).
    */
    struct AmpChannelPreset
    {
        int stageCount;
        int type;
        double preLo, preHi, blendLo, blendHi, postLo, postHi;

        static constexpr int numChannels = 9;

        /** The nine voicings: three families of three, with two, three and four stages. */
        static const AmpChannelPreset table[numChannels];
    };
}
