#pragma once

#include "commands/edit/BeatAccentToggleBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Heav. Accented": toggles the heavy accent of the notes of the caret's beat. */
    class BeatToggleHAccentedAction : public BeatAccentToggleBase
    {
    public:
        static constexpr int actionId = 0x3801b;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = BeatToggleHAccentedAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit BeatToggleHAccentedAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatToggleHAccentedAction)
    };
}
