#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** The shared base of a family of commands that differ only in the values of their rows. */
    class AddNoteByFretBase : public ActionBase
    {
    public:
        /** The arguments of one run; the commands of the family share it, each with its own id. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (int id) : ActionContextBase (id) {}

            int fret = 0;
            bool flag = true;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

        /** The fret digit the command enters (0 to 9). */
        int getFret() const noexcept                                { return fret; }

    protected:
        AddNoteByFretBase (SongDoc* document, const juce::String& name, const juce::String& description,
                           int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int fret);

    private:
        const int fret;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteByFretBase)
    };
}
