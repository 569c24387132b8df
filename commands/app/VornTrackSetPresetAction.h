#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class FxSet;
    class UndoableEdit;

    /** The shared base of a family of commands that differ only in the values of their rows. */
    class VornTrackSetPresetAction : public TrackBaseAction
    {
    public:
        /** The arguments of one run; the commands of the family share it, each with its own id. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (int id) : ActionContextBase (id) {}

            int trackNumber = -1;
            int measureNumber = -1;
            int presetIndex = -1;
            std::shared_ptr<FxSet> preset;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The FX-set editor for a measure of a track, shown in a modal dialog window: adding
            a set or editing the one there. */
        class ModalDialog : public juce::Component
        {
        public:
            ModalDialog (SongDoc* document, int track, int measure, bool addingSet);

            SongDoc* const document;
            const int trackNumber, measureNumber;
            const bool adding;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalDialog)
        };

    protected:
        /** Flags 0x1f043, no default key. */
        VornTrackSetPresetAction (SongDoc* document, int id, const juce::String& name, const juce::String& description);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornTrackSetPresetAction)
    };
}
