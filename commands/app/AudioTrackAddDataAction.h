#pragma once

#include "commands/app/AudioTrackSetDataAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Add an audio backing tack": "Add an audio audio backing tack". */
    class AudioTrackAddDataAction : public AudioTrackSetDataAction
    {
    public:
        static constexpr int actionId = 0x3d012;
        static constexpr juce::uint32 actionFlags = 0x2057;

        /** The arguments of one run, with the command's undo data. */
        class AddTrackAudioContext : public ActionContextBase
        {
        public:
            AddTrackAudioContext() : ActionContextBase (AudioTrackAddDataAction::actionId) {}

            int backingTrackIndex = 0;
            juce::String file;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackAddDataAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackAddDataAction)
    };
}
