#pragma once

#include "commands/edit/EditActionBase.h"

#include <functional>

namespace pvl
{
    class UndoableEdit;
    /** Fret entry from a digit key: puts a note with the digit's fret on the caret's string. A
        second digit typed quickly on the same place makes a two-digit fret below 40.

        The memory of the last entry is shared by every fret-entry command of the process.
    */
    class AddNoteByFretBase : public EditActionBase
    {
    public:
        /** The digit typed and, once run, the undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            ActionContext (int id, int digitArg, bool auditionArg) : EditActionContext (id), digit (digitArg), audition (auditionArg) {}
            int digit;
            bool audition;
        };

        /** The milliseconds clock of the two-digit window; a test may replace it. */
        using Clock = std::function<juce::int64()>;
        static void setClock (Clock clock);

        /** Forgets the last entry (as at start). */
        static void resetEntryMemory();

        /** A context of this command for its digit, with audition on. */
        std::shared_ptr<ActionContext> makeContext() const;

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

        /** The fret digit the command enters (0 to 9). */
        int getFret() const noexcept                                { return fret; }

        /** Two quick digits within this many milliseconds make one fret. */
        static constexpr juce::int64 twoDigitWindowMs = 500;

    protected:
        AddNoteByFretBase (SongDoc* document, const juce::String& name, const juce::String& description,
                           int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int fret);

    private:
        const int fret;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteByFretBase)
    };
}
