#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "Audio Recording History": "Audio recording history". */
    class RecorderHistoryAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3b204;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Audio recording history", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit RecorderHistoryAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderHistoryAction)
    };
}
