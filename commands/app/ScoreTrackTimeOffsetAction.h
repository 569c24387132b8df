#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "action.track.set_audio_time_offset": "action.track.set_audio_time_offset". */
    class ScoreTrackTimeOffsetAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36019;
        static constexpr juce::uint32 actionFlags = 0x1f157;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackTimeOffsetAction::actionId) {}

            int trackNumber = -1;
            double timeOffset = 0.0;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackTimeOffsetAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackTimeOffsetAction)
    };
}
