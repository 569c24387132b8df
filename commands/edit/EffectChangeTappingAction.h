#pragma once

#include "commands/edit/EffectChangeActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Tapping": toggles the flag of the caret's note. */
    class EffectChangeTappingAction : public EffectChangeActionBase
    {
    public:
        static constexpr int actionId = 0x3a00a;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** A context of this command (it takes no arguments). */
        static std::shared_ptr<EditActionContext> makeContext()     { return makeFlagContext (actionId); }

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTappingAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTappingAction)
    };
}
