#pragma once

#include "score/model/Duration.h"

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** A snapshot of a document's caret: where it stood and which duration and velocity new
        notes would get. Command contexts and undo records keep one to put the caret back.
    */
    class ActionCaretState
    {
    public:
        /** Takes a snapshot of the document's caret now. */
        explicit ActionCaretState (SongDoc& document);
        virtual ~ActionCaretState();

        /** Moves the document's caret back to the snapshot and gives it the snapshot's duration. */
        void restore() const;

        juce::int64 getPosition() const noexcept            { return position; }
        int getTrackNumber() const noexcept                 { return trackNumber; }
        int getStringNumber() const noexcept                { return stringNumber; }
        int getVelocity() const noexcept                    { return velocity; }
        const Duration& getDuration() const noexcept        { return duration; }
        SongDoc* getDocument() const noexcept               { return document; }

    private:
        juce::int64 position = 0;
        int trackNumber = 0;
        int stringNumber = 1;
        int velocity = 0;
        Duration duration;
        SongDoc* document = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionCaretState)
    };
}
