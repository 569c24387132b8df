#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.note.add.by.score": "action.note.add.by.score". */
    class AddNoteByScoreAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39017;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The command of the document's manager (null in the application's own). */
        explicit AddNoteByScoreAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteByScoreAction)
    };
}
