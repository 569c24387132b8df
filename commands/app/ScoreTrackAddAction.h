#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "Add new score track": "Add new score track". */
    class ScoreTrackAddAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36000;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Add new score track", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackAddAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackAddAction)
    };
}
