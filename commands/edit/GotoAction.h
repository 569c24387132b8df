#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Go to...": "Go to". */
    class GotoAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3100a;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The command of the document's manager (null in the application's own). */
        explicit GotoAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoAction)
    };
}
