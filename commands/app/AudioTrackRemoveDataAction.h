#pragma once

#include "commands/app/AudioTrackSetDataAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Remove audio backing tack": "Remove the audio backing tack". */
    class AudioTrackRemoveDataAction : public AudioTrackSetDataAction
    {
    public:
        static constexpr int actionId = 0x3d013;
        static constexpr juce::uint32 actionFlags = 0x20d7;

        /** The arguments of one run, with the command's undo data. */
        class RemoveTrackAudioContext : public ActionContextBase
        {
        public:
            RemoveTrackAudioContext() : ActionContextBase (AudioTrackRemoveDataAction::actionId) {}

            int backingTrackIndex = 0;
            std::shared_ptr<UndoableEdit> undoRecord;
            std::shared_ptr<UndoableEdit> secondUndoRecord;
            int removedIndex = -1;
            std::shared_ptr<UndoableEdit> thirdUndoRecord;
            std::shared_ptr<UndoableEdit> fourthUndoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackRemoveDataAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackRemoveDataAction)
    };
}
