#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Fade out": "action.effects.change-fadeout". */
    class EffectChangeFadeOutAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a015;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeFadeOutAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeFadeOutAction)
    };
}
