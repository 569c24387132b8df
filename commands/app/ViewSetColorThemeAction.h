#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Light theme": makes the light colour theme the application's and keeps the choice in the
        main settings. Ticked while the desktop's default look-and-feel is the kit's light one.
    */
    class ViewSetColorThemeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x32006;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewSetColorThemeAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewSetColorThemeAction (SongDoc* document);

        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSetColorThemeAction)
    };
}
