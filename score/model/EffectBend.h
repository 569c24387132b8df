#pragma once

#include "score/model/EffectPointsBase.h"

namespace pvl
{
    /** A bend: a curve whose values lie between 0 and 12 quarter tones (three whole tones). */
    class EffectBend : public EffectPointsBase
    {
    public:
        EffectBend() : EffectPointsBase (1) {}

        std::shared_ptr<EffectPointsBase> createEmpty (SongFactory& factory) const override;
        int getValueSteps() const override      { return 12; }

    private:
        JUCE_LEAK_DETECTOR (EffectBend)
    };
}
