#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class Track;

    /** The row of a special track shown above the score in the multitrack view (plug-in host,
        movie, play-along, metronome, backing audio), and the base of the measure-headers row.

        The row is made for a track number and bound to the document's track of that number; it
        answers its preferred height, takes its strip from the top of a rectangle, keeps the
        colours the tablature hands it and the last measure number it was given.

        Message thread only.
    */
    class CtrlTrackRowComp : public juce::Component
    {
    public:
        /** The track numbers of the row kinds. */
        enum TrackNumber
        {
            measureHeadersTrack = -2,
            metronomeTrack      = -3,
            vornTrack           = -8,
            movieTrack          = -9,
            pluginHostTrack     = -10,
            firstAudioTrack     = -32
        };

        CtrlTrackRowComp (SongDoc& document, int trackNumber);
        ~CtrlTrackRowComp() override;

        /** Whether a special track of this number gets a row. */
        static bool hasRow (int trackNumber) noexcept;

        /** Resolves the row's track again by its number; empty when the song has none. */
        virtual void bindTrack();
        const std::shared_ptr<Track>& getTrack() const noexcept         { return track; }
        int getTrackNumber() const noexcept                             { return trackNumber; }

        /** The height the row wants; 0 while its track is missing or hidden. */
        virtual int getRowHeight() const;

        /** Takes the row's strip (its own height) from the top of the area and becomes its bounds. */
        void takeStrip (juce::Rectangle<int>& area);

        /** The measure number the row shows as current; answers whether it differs from the last. */
        bool setCurrentMeasureNumber (int number);
        int getCurrentMeasureNumber() const noexcept                    { return currentMeasure; }

        /** Colours handed over by the tablature; a changed colour repaints the row. */
        void setRowColours (juce::Colour background, juce::Colour outline, juce::Colour dim);
        juce::Colour getBackgroundColour() const noexcept               { return background; }

        void paint (juce::Graphics&) override;

    protected:
        SongDoc& document;

    private:
        std::shared_ptr<Track> track;
        const int trackNumber;
        int currentMeasure = -1;
        juce::Colour background { 0xFFFFFFFF }, outline { 0xFFC2C2C2 }, dim { 0x17808080 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CtrlTrackRowComp)
    };

    using CtrlTrackRows = std::vector<std::shared_ptr<CtrlTrackRowComp>>;

    /** Builds the rows of the special tracks in the list (those that have one), each opaque and
        bound to its track, appended to rowsOut. */
    void buildControlTrackRows (SongDoc& document, const std::vector<std::shared_ptr<Track>>& tracks, CtrlTrackRows& rowsOut);
}
