#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** Tells the views that something of the document changed (event type 2). */
    class UpdateEvent : public EventBase
    {
    public:
        /** The update kinds the command framework and the document send. */
        enum Kind
        {
            caretChanged           = 2,     // flags: 1 header, 2 measure, 4 beat, 8 note
            measureChanged         = 3,     // the measure number (also given as the value)
            playbackMapRebuilt     = 4,
            viewsReset             = 5,     // carries the flags given to the reset
            songInstalled          = 6,
            historyClearedBySave   = 7,
            scoreTrackCountChanged = 17,
            measureCountChanged    = 18,
            vornTrackRepaint       = 20
        };

        /** An update of the kind; a value of -1 means none was given. The measure number names
            the measure whose content changed (kind 3); -1 for the other kinds. */
        explicit UpdateEvent (int updateKind, int updateValue = -1, int updateFlags = 0, int updateMeasureNumber = -1)
            : EventBase (updateType, updateFlags), kind (updateKind), value (updateValue), measureNumber (updateMeasureNumber) {}

        int getKind() const noexcept                    { return kind; }
        int getValue() const noexcept                   { return value; }
        int getMeasureNumber() const noexcept           { return measureNumber; }

    private:
        const int kind;
        const int value;
        const int measureNumber;
    };
}
