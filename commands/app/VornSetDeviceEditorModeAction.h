#pragma once

#include "commands/app/VornActionBase.h"

namespace pvl
{
    /** "VORN Editor mode": "action.vorn.view.editor-mode". */
    class VornSetDeviceEditorModeAction : public VornActionBase
    {
    public:
        static constexpr int actionId = 0x3d01f;
        static constexpr juce::uint32 actionFlags = 0x10007;

        /** The command of the document's manager (null in the application's own). */
        explicit VornSetDeviceEditorModeAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornSetDeviceEditorModeAction)
    };
}
