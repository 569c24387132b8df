#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Enable editing": "action.layout.toggle-editing-mode". */
    class ToggleEditingModeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3100b;
        static constexpr juce::uint32 actionFlags = 0x2017;

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleEditingModeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleEditingModeAction)
    };
}
