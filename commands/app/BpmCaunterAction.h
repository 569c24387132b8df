#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "BPM Counter...": "BPM counter". */
    class BpmCaunterAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3c002;
        static constexpr juce::uint32 actionFlags = 0x1f087;

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "BPM counter", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit BpmCaunterAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmCaunterAction)
    };
}
