#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Fade In": "action.effects.change-fadein". */
    class EffectChangeFadeInAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a014;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeFadeInAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeFadeInAction)
    };
}
