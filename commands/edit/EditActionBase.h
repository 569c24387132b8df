#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/edit/EditActionContext.h"
#include "score/model/Duration.h"

#include <functional>

namespace pvl
{
    class Measure;
    class Voice;
    class UndoableEdit;
    class UndoableMeasureGeneric;
    class UndonableMeasureValue;

    /** Base of the score-editing commands: the shared steps of their execute and undo.

        An execute first looks at its context: one that already holds an undo record is being
        redone, and the record is redone without consulting the caret. Otherwise the command
        finds its target through the caret, records what it is about to change, changes it and
        completes the record. The document is marked modified only when something changed, so
        a command that finds nothing to do leaves the document as it was.
    */
    class EditActionBase : public ActionBase
    {
    public:
        EditActionBase (SongDoc* document, const juce::String& name, const juce::String& description,
                        int id, juce::uint32 flags, const juce::KeyPress& defaultKey = {});
        ~EditActionBase() override;

        /** Marks the document modified and undoes the context's record (nothing without one). */
        void undo (const std::shared_ptr<ActionContextBase>& context) override;

        //==============================================================================
        /** The document's caret, placed again first when the measure, beat or note it points
            at is no longer in its track (an edit elsewhere replaced or emptied it). */
        std::shared_ptr<Caret> getCaret() const;

        /** The caret's beat's voice for the caret's voice index; null without one. */
        Voice* getCaretVoice() const;

        /** True when the caret stands on a beat. */
        bool isCaretOnBeat() const;

        /** True when the caret stands on a beat that sounds (its voice holds notes and is not
            marked empty). */
        bool isCaretOnSoundingBeat() const;

        /** The duration of the caret's beat when it sounds, else the caret's current duration. */
        Duration getEffectiveDuration() const;

        /** The measures a measure command works on: the document's measure selection, else the
            caret's measure alone (empty without one). */
        std::shared_ptr<SongSegment> getTargetSegment() const;

        /** True when the document has measures selected. */
        bool hasMeasureSelection() const;

        /** True for a beat whose voice is missing, marked empty or without notes. */
        static bool isRest (const Beat* beat);

        /** True when the measure belongs to a score track of the document's song, at its
            header's number. A measure kept by a caller across a measure deletion or a pasted
            replacement is not: an edit of it would change nothing the song holds. */
        bool isMeasureOfSong (const Measure* measure) const;

    protected:
        /** For commands that change timing or the measure structure: the song's playback map
            is rebuilt after their undo and redo. */
        void setRefreshesSong (bool shouldRefresh) noexcept     { refreshesSong = shouldRefresh; }

        /** Redoes the context's record when it holds one, marking the document modified;
            false when the context has not run yet. */
        bool redoRecorded (ActionContextBase& context);

        /** The measure commands' edit: builds the edit of the target measures (every track's
            part when `allTracks`), keeps it as the context's record, rebuilds the song's
            playback map and marks the document modified; false when there is nothing to work
            on or the edit changes nothing. */
        bool editTargetMeasures (EditActionContext& context, bool allTracks,
                                 std::shared_ptr<UndoableMacro> (ActionBase::*buildEdit) (const SongSegment&));

        /** The measure-value commands' edit (clef, key, time signature, triplet feel): the record
            made by `makeRecord` collects the target measures (up to the next change when no
            measures are selected) and writes its value; kept as the context's record, the views
            told, the song's playback map rebuilt when the command changes timing, the document
            marked modified. False when there is nothing to work on or no measure changes. */
        bool changeTargetMeasureValues (EditActionContext& context,
                                        const std::function<std::shared_ptr<UndonableMeasureValue>()>& makeRecord);

        /** The context as the editing context it must be. */
        static EditActionContext& editContext (const std::shared_ptr<ActionContextBase>& context);

        /** Places the caret again at its own track, tick and string, after the beats under it
            changed; its current duration and dynamic stay. */
        void refreshCaret();

        /** Completes a one-measure record of the caret's measure, tells the views about the
            measure and marks the document modified. */
        void finishMeasureEdit (UndoableMeasureGeneric& record);

    private:
        bool refreshesSong = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditActionBase)
    };
}
