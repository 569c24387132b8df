#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Transpose notes...": "Transpose notes". */
    class TransposeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3c001;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The command of the document's manager (null in the application's own). */
        explicit TransposeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransposeAction)
    };
}
