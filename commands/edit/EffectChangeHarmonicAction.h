#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Harmonic...": "Harmonic". */
    class EffectChangeHarmonicAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a010;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeHarmonicAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeHarmonicAction)
    };
}
