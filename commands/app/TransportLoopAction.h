#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"
#include "score/doc/MidiPlayerMode.h"

namespace pvl
{
    /** "Loop...": "Loop". */
    class TransportLoopAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33008;
        static constexpr juce::uint32 actionFlags = 0x1f05f;

        /** The loop and speed-trainer settings to install. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (const MidiPlayerMode& newMode) : ActionContextBase (TransportLoopAction::actionId), mode (newMode) {}

            MidiPlayerMode mode;
        };

        /** The loop and speed-trainer dialog, seeded from a mode: Apply and Cancel, or Apply and
            Clear while measures are selected. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, const MidiPlayerMode& mode);

            int getPreferredWidth() override                            { return 420; }
            const MidiPlayerMode& getMode() const noexcept              { return mode; }

        private:
            MidiPlayerMode mode;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TransportLoopAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportLoopAction)
    };
}
