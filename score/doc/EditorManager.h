#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The one place through which the score side tells a document's views what changed: it
        builds the view events of the document's bus (updates, type 2; redraws, type 1; zooms,
        type 14; transport events, type 13) and sends them at once or posts them.

        Update kinds: 1 the tablature's page layout was replaced; 2 the caret moved (change bits
        0x1 another track, 0x2 another measure, 0x4 another beat, 0x8 another note); 3 one
        measure's content changed (its number travels with the event); 4 the playback map was
        rebuilt; 5 the document changed and the views refresh (change flags); 6 a new song was
        installed; 7 the document was reset. The change bits of kinds 2 and 5 travel both as the
        event's value and as its flags, so that listeners may read either.

        Redraw kinds: 1 the caret or the selection moved, 2 dirty measures were redrawn, 3 the
        playing position reached another beat or measure. Zoom kinds: 1 a zoom is asked for, 2
        the zoom took effect (the value in percent). Transport kinds: 1 the position changed, 2
        the caret and 3 playback entered another measure, 4 playback started, 5 stopped, 6 and 7
        the count-in started and finished, 8 a new loop pass, 9 the metronome and 10 the count-in
        were switched, 11 a player mode was applied.

        Owned by the document (created on first use); its bus is always the one of the document's
        command manager (no events without one). Any thread may post; posted events are
        delivered on the message thread, sent ones on the caller's thread under the bus's lock.
    */
    class EditorManager
    {
    public:
        explicit EditorManager (SongDoc& document);
        virtual ~EditorManager();

        /** The update kinds whose value carries change bits. */
        static constexpr int caretChangedKind = 2;
        static constexpr int measureChangedKind = 3;
        static constexpr int viewsChangedKind = 5;

        //==============================================================================
        /** An update of the kind and value (measure number -1), sent at once when synchronous,
            else posted. */
        void postUpdateEvent (int kind, bool synchronous, int value);

        /** The same with the value before the delivery switch. */
        void postUpdateEvent (int kind, int value, bool synchronous);

        /** Sends at once the update of kind 3 for the measure with the number. */
        void postTrackUpdate (int measureNumber);

        /** Sends at once the update of kind 2 with the caret's change bits. */
        void postCaretUpdate (int flags);

        /** Posts a redraw of the kind. */
        void postRedrawEvent (int kind);

        /** Posts a zoom event of the kind with the zoom in percent. */
        void postZoomEvent (int kind, int value);

        /** Posts a transport event of the kind with the on/off state (or a value), the position
            fields zero. */
        void postTransportEvent (int kind, int value);

        /** Posts a transport event of the kind with the position fields. */
        void postTransportStateEvent (int kind, juce::int64 position, int measureNumber, juce::int64 offset,
                                      int numerator, int denominator, int tempo);

    private:
        SongDoc& document;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorManager)
    };
}
