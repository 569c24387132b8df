#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Paste": inserts the clipboard's measures before the caret's measure. */
    class PasteAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x31002;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (bool replaceArg, int id = PasteAction::actionId) : EditActionContext (id), replace (replaceArg) {}
            bool replace;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (bool replaceArg) { return std::make_shared<ActionContext> (replaceArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit PasteAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteAction)
    };
}
