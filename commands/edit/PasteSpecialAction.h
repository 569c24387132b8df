#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Special paste...": "Special paste". */
    class PasteSpecialAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x31005;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The command of the document's manager (null in the application's own). */
        explicit PasteSpecialAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteSpecialAction)
    };
}
