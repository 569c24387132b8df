#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Edit...": moves a marker and changes it in one step. */
    class EditMarkerAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x35001;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int oldMeasureNumberArg, int newMeasureNumberArg, juce::String letterArg, juce::String textArg, juce::uint32 colourArg, int id = EditMarkerAction::actionId) : EditActionContext (id), oldMeasureNumber (oldMeasureNumberArg), newMeasureNumber (newMeasureNumberArg), letter (letterArg), text (textArg), colour (colourArg) {}
            int oldMeasureNumber;
            int newMeasureNumber;
            juce::String letter;
            juce::String text;
            juce::uint32 colour;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int oldMeasureNumberArg, int newMeasureNumberArg, juce::String letterArg, juce::String textArg, juce::uint32 colourArg) { return std::make_shared<ActionContext> (oldMeasureNumberArg, newMeasureNumberArg, letterArg, textArg, colourArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit EditMarkerAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditMarkerAction)
    };
}
