#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.note.insert": "action.note.insert". */
    class InsertNoteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39001;
        static constexpr juce::uint32 actionFlags = 0x1f1f7;

        /** The command of the document's manager (null in the application's own). */
        explicit InsertNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsertNoteAction)
    };
}
