#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Add...": sets the marker of a measure. */
    class AddMarkerAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x35000;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int measureNumberArg, juce::String letterArg, juce::String textArg, juce::uint32 colourArg, int id = AddMarkerAction::actionId) : EditActionContext (id), measureNumber (measureNumberArg), letter (letterArg), text (textArg), colour (colourArg) {}
            int measureNumber;
            juce::String letter;
            juce::String text;
            juce::uint32 colour;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int measureNumberArg, juce::String letterArg, juce::String textArg, juce::uint32 colourArg) { return std::make_shared<ActionContext> (measureNumberArg, letterArg, textArg, colourArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit AddMarkerAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddMarkerAction)
    };
}
