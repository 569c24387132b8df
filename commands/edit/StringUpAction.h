#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "String Up": "action.note.string-up". */
    class StringUpAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39019;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The command of the document's manager (null in the application's own). */
        explicit StringUpAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringUpAction)
    };
}
