#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pvl
{
    class SongDoc;
    class ScoreTrack;

    /** The header of one score track in the track table: the track's colour, number and name,
        marked while the caret is on the track.

        Message thread only.
    */
    class ScoreTrackHeaderComp : public juce::Component
    {
    public:
        /** The header's height while bound to a track. */
        static constexpr int preferredHeight = 40;

        ScoreTrackHeaderComp (SongDoc& document, int trackNumber);
        ~ScoreTrackHeaderComp() override;

        /** Looks the track up again by the header's number; answers whether there is one. */
        bool bindTrack();

        /** preferredHeight while bound, else 0. */
        int getPreferredHeight() const noexcept                         { return track != nullptr ? preferredHeight : 0; }

        int getTrackNumber() const noexcept                             { return trackNumber; }
        const std::shared_ptr<ScoreTrack>& getTrack() const noexcept    { return track; }

        void paint (juce::Graphics&) override;

    private:
        SongDoc& document;
        const int trackNumber;
        std::shared_ptr<ScoreTrack> track;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackHeaderComp)
    };
}
