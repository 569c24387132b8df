#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "change.track.eq": "Track Equalizer". */
    class TrackSetEqAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d00d;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command's dialog for a track. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int track)
                : ActionDialog (document, "Track Equalizer", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton), trackNumber (track) {}

            const int trackNumber;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TrackSetEqAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackSetEqAction)
    };
}
