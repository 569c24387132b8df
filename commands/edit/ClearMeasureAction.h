#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Clear measure": "Clear all notes from the selected measure(s)". */
    class ClearMeasureAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x37001;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ClearMeasureAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClearMeasureAction)
    };
}
