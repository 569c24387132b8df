#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Song Info...": "Song properties". */
    class FilePropertiesAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x30009;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (FilePropertiesAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit FilePropertiesAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePropertiesAction)
    };
}
