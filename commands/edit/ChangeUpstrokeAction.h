#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/dialogs/StrokeDurationDialog.h"

namespace pvl
{
    /** "Brush upstroke...": "Brush upstroke". */
    class ChangeUpstrokeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3801d;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The stroke dialog: Apply posts the chosen duration, Clear removes the stroke. */
        class Dialog : public StrokeDurationDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title) : StrokeDurationDialog (document, title) {}

            void onApply() override;
            void onClear() override;

            /** The stroke shown: duration 4 and no direction, or the caret beat's stroke. */
            int strokeDuration = 4;
            int direction = 0;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeUpstrokeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeUpstrokeAction)
    };
}
