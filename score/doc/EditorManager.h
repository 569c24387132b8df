#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** Sends the events that tell a document's views what to show: updates (type 2), redraws
        (type 1) and transport events (type 13), all through the document's commands host
        (nothing without one).

        Owned by the document (created on first use). Any thread may post; posted events are
        delivered on the message thread.
    */
    class EditorManager
    {
    public:
        explicit EditorManager (SongDoc& document);
        ~EditorManager();

        /** An update of the kind and value, delivered at once when synchronous, else posted. */
        void postUpdateEvent (int kind, int value, bool synchronous);

        /** Posts a redraw of the kind; kind 3 means that the playing measure changed. */
        void postRedrawEvent (int kind);

        /** Posts a transport event of the kind with the value, its state fields zero. */
        void postTransportEvent (int kind, int value);

        /** Posts a transport event of the kind with the play state, its value 0. */
        void postTransportStateEvent (int kind, juce::int64 position, int measureNumber, juce::int64 offset,
                                      int numerator, int denominator, int tempo);

    private:
        SongDoc& document;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorManager)
    };
}
