#pragma once

#include "commands/app/ScoreSwitchActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Chord diagrams": "Displays chord diagrams". */
    class ShowChordDiagramAction : public ScoreSwitchActionBase
    {
    public:
        static constexpr int actionId = 0x3200d;
        static constexpr juce::uint32 actionFlags = 0x1f047;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ShowChordDiagramAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ShowChordDiagramAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowChordDiagramAction)
    };
}
