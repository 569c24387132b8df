#pragma once

#include "score/model/EffectPointsBase.h"

namespace pvl
{
    /** A tremolo-bar dive or rise: a curve whose values lie between -12 and +12 quarter tones. */
    class EffectTremoloBar : public EffectPointsBase
    {
    public:
        EffectTremoloBar() : EffectPointsBase (0) {}

        std::shared_ptr<EffectPointsBase> createEmpty (SongFactory& factory) const override;
        int getValueSteps() const override      { return 24; }

    private:
        JUCE_LEAK_DETECTOR (EffectTremoloBar)
    };
}
