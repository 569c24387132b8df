#pragma once

#include "score/doc/MidiPlayerMode.h"

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The document's transport, in the least form the document needs until the timeline and
        transport exist: the active flag, the count-down switch and the playback mode restored
        from the document's own settings.
    */
    class Transport
    {
    public:
        explicit Transport (SongDoc& document);
        virtual ~Transport();

        /** Set while the document is initialised. */
        bool isActive() const noexcept                          { return active; }
        void setActive (bool shouldBeActive) noexcept           { active = shouldBeActive; }

        /** Reads the count-down, loop and tempo keys of the document's settings into the
            count-down switch and the player's mode. */
        void restoreSettings();

        /** Applies a playback mode to the document's MIDI player when it differs. */
        void setPlayerMode (const MidiPlayerMode& mode, bool notify);

        /** Stops playback. */
        void stop();

        bool isCountDownEnabled() const noexcept                { return countDown; }

    private:
        SongDoc& document;
        bool active = false;
        bool countDown = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transport)
    };
}
