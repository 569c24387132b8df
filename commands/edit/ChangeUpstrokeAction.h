#pragma once

#include "commands/edit/BrushStrokeActionBase.h"

namespace pvl
{
    /** "Brush upstroke...": its context is refused (value -1); its dialog runs "Brush downstroke..." with an up stroke. */
    class ChangeUpstrokeAction : public BrushStrokeActionBase
    {
    public:
        static constexpr int actionId = 0x3801d;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public StrokeContext
        {
        public:
            explicit ActionContext (int valueArg, int directionArg, int id = ChangeUpstrokeAction::actionId) : StrokeContext (valueArg, directionArg, id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int valueArg, int directionArg) { return std::make_shared<ActionContext> (valueArg, directionArg); }

        /** The command's stroke dialog. */
        class Dialog : public StrokeDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title) : StrokeDialog (document, title, 1) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeUpstrokeAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeUpstrokeAction)
    };
}
