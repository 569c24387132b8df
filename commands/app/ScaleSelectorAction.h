#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Scales...": "Scales". */
    class ScaleSelectorAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3c000;
        static constexpr juce::uint32 actionFlags = 0x1f087;

        /** The command of the document's manager (null in the application's own). */
        explicit ScaleSelectorAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleSelectorAction)
    };
}
