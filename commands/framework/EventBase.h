#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The base of every event carried by the event bus of the score side: a type number that
        decides which listeners receive it, a property set and a flags word.

        Events are held in shared ownership from their creation until the last delivery (or the
        last dropped posted message) lets go of them.
    */
    class EventBase
    {
    public:
        /** Event type numbers; types 4, 11 and 12 are not used. */
        enum Type
        {
            redrawType        = 1,
            updateType        = 2,
            midiPlayerType    = 3,
            preExecutionType  = 5,
            executionType     = 6,
            postExecutionType = 7,
            undoType          = 8,
            redoType          = 9,
            scaleType         = 10,
            transportType     = 13,
            zoomType          = 14
        };

        /** An event of the given type with the given flags. */
        explicit EventBase (int type, int flags = 0);
        virtual ~EventBase();

        /** The event type number, which selects the listeners. */
        int getType() const noexcept                            { return type; }

        /** Bit flags given by the sender (0 unless the sender passes some). */
        int getFlags() const noexcept                           { return flags; }

        /** A key/value set (case-sensitive keys); present in every event. */
        juce::PropertySet& getProperties() noexcept             { return properties; }
        const juce::PropertySet& getProperties() const noexcept { return properties; }

    private:
        const int type;
        juce::PropertySet properties { false };
        const int flags;

        JUCE_DECLARE_NON_COPYABLE (EventBase)
    };
}
