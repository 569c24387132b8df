#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Semi-tone Down": "Semi-tone Down". */
    class SemitoneDownAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3901b;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The command of the document's manager (null in the application's own). */
        explicit SemitoneDownAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneDownAction)
    };
}
