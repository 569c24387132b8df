#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Multitrack cut": "action.edit.cut.multitrack". */
    class CutMultitrackAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x31004;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The command of the document's manager (null in the application's own). */
        explicit CutMultitrackAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CutMultitrackAction)
    };
}
