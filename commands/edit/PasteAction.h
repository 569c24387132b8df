#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Paste": "action.edit.paste". */
    class PasteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x31002;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The command of the document's manager (null in the application's own). */
        explicit PasteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteAction)
    };
}
