#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Add...": "Add label". */
    class AddMarkerAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x35000;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (AddMarkerAction::actionId) {}

            std::shared_ptr<UndoableEdit> undoRecord;
            int measureNumber = -1;
            juce::String name;
            juce::String title;
            juce::uint32 colour = 0;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AddMarkerAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddMarkerAction)
    };
}
