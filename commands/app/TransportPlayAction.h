#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Play": "Play/Pause". */
    class TransportPlayAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33000;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TransportPlayAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TransportPlayAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

        /** "Pause" while the document plays, else "Play". */
        juce::String getName() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportPlayAction)
    };
}
