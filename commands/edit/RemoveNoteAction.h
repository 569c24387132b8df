#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Delete Note": "action.note.remove". */
    class RemoveNoteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39002;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The command of the document's manager (null in the application's own). */
        explicit RemoveNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoveNoteAction)
    };
}
