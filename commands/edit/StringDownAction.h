#pragma once

#include "commands/edit/StringMoveBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "String Down": moves the caret's note one string down, keeping its pitch. */
    class StringDownAction : public StringMoveBase
    {
    public:
        static constexpr int actionId = 0x39018;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = StringDownAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit StringDownAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringDownAction)
    };
}
