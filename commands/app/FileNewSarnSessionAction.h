#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Sarn Session": "New Sarn Session". */
    class FileNewSarnSessionAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x30002;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The command of the document's manager (null in the application's own). */
        explicit FileNewSarnSessionAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileNewSarnSessionAction)
    };
}
