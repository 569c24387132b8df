#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Semi-tone Up": "Semi-tone Up". */
    class SemitoneUpAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3901a;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The command of the document's manager (null in the application's own). */
        explicit SemitoneUpAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneUpAction)
    };
}
