#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class Track;

    /** "Score track properties...": "Selected score track properties". */
    class ScoreTrackPropsAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3600f;
        static constexpr juce::uint32 actionFlags = 0x1f15f;

        /** The command's dialog for a track. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, std::shared_ptr<Track> trackToShow)
                : ActionDialog (document, "Selected score track properties", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton), track (std::move (trackToShow)) {}

            const std::shared_ptr<Track> track;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackPropsAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackPropsAction)
    };
}
