#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class Song;
    class Marker;

    /** Every marker of a song, kept by the records that remove or overwrite measures, so that
        their undo can put the markers back where they stood. */
    class UndoableMarkers
    {
    public:
        /** Copies every marker of the song, in header order. */
        UndoableMarkers (SongDoc& document, std::shared_ptr<Song> song);
        ~UndoableMarkers();

        /** Removes every marker of the song, then sets the kept ones again. Tells no view. */
        void restore();

        const std::vector<std::shared_ptr<Marker>>& getCopies() const noexcept  { return copies; }

    private:
        SongDoc& document;
        std::shared_ptr<Song> song;
        std::vector<std::shared_ptr<Marker>> copies;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMarkers)
    };
}
