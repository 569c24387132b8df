#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Blank Song": "Blank song". */
    class FileNewBlancAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x30001;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The command of the document's manager (null in the application's own). */
        explicit FileNewBlancAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileNewBlancAction)
    };
}
