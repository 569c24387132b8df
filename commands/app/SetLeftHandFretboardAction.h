#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Left-hand fretboard": "Show left-hand fretboard". */
    class SetLeftHandFretboardAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x32023;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (SetLeftHandFretboardAction::actionId) {}

            bool newState = false;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit SetLeftHandFretboardAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetLeftHandFretboardAction)
    };
}
