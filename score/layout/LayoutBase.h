#pragma once

#include "score/layout/LayoutResources.h"
#include "score/layout/TrackHeaderEntry.h"
#include "score/model/LayoutStyles.h"
#include <memory>
#include <vector>

namespace pvl
{
    class LayoutController;
    class SongManager;
    class Song;
    class Painter;
    class ScoreTrack;
    class Track;
    class MeasureImpl;
    class ChordImpl;
    class SpacingTrack;
    class Beat;

    /** The base of the score layouts: lays out and paints the measures of a song through its
        host (LayoutController).

        All geometry is layout units times the scale, brought to whole pixels by rnd (nearest,
        halves to even). A layout is used on the message thread under the document's view lock;
        it owns its styles and resources, never the song.
    */
    class LayoutBase
    {
    public:
        /** Display flags. */
        enum Flags
        {
            alignmentOffFlag   = 0x1,
            multitrackFlag     = 0x2,
            notationFlag       = 0x4,
            tablatureFlag      = 0x8,
            compactFlag        = 0x10,
            chordNamesFlag     = 0x20,
            chordDiagramsFlag  = 0x40,
            lyricLinesFlag     = 0x80,
            loopMarkersFlag    = 0x100,
            markersFlag        = 0x200
        };

        /** The kinds getKind answers. */
        enum Kind { verticalKind = 1, horizontalKind = 2, linearKind = 3, printoutKind = 4 };

        /** Where one track block was placed by the last layoutTracks. */
        struct TrackPlacement
        {
            int trackNumber = 0;
            int top = 0;
            int height = 0;
        };

        LayoutBase (LayoutController& controller, int flags);
        virtual ~LayoutBase();

        //==============================================================================
        /** Lays out every shown track and paints what meets the paint area. */
        virtual void layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                                   juce::Rectangle<int> paintArea) = 0;
        virtual int getKind() const = 0;
        /** Takes a new scale (zoom / 100): refills the styles, the metrics and the resources. */
        virtual void setScale (float newScale);
        SongManager& getSongManager();
        Song* getSong();
        virtual void setFlags (int newFlags);

        //==============================================================================
        /** Lays out the measures at a header index in every track; out-of-range indexes do nothing. */
        void layoutMeasure (int index);
        void layoutAllMeasures();
        /** Lays out the index of the header with this number; nothing when there is none. */
        void layoutMeasureByNumber (int number);
        /** Links tied notes to their origins and decides which dynamics marks are shown. */
        void resolveTiesAndDynamics();
        void resolveIfNeeded()                                  { if (! tiesResolved) resolveTiesAndDynamics(); }
        void layoutTracksResolved (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                                   juce::Rectangle<int> paintArea);

        /** The y of a head on the notation staff, from the bottom line, negative upwards. */
        int getNoteY (int midiValue, int keySignature, int clef) const;

        /** Gives the chord the layout's fonts, colours and diagram metrics. */
        void configureChordDiagram (ChordImpl& chord);

        /** Stores the extra width (dropping a cached image when it changes) and paints the measure. */
        void paintMeasureAt (MeasureImpl& measure, Painter& painter, int extraWidth, bool isFirst,
                             bool isLast, bool collapsed);

        /** Paints the measure with the tie-linked measures before and after it (while they are
            on screen) and the caret of the given beat (none: no caret). */
        void paintMeasureWithTies (Painter& painter, MeasureImpl& measure, const Beat* beat);

        /** The width of the caret's beat mark: a note head's width, 1.33 line spacings. */
        float getCaretWidth() const noexcept                    { return (float) px ((float) staffLineSpacing) * 1.33f; }

        /** Line width = scale, pen colour 6 at half alpha. */
        void setGhostPen (Painter& painter) const;
        /** The box of a text centred on (x, y) in the painter's font. */
        static juce::Rectangle<int> textBoxCentredAt (Painter& painter, float x, float y, const juce::String& text);

        //==============================================================================
        /** Caches the colours of the track's tablature strings. */
        void setStringColours (const ScoreTrack* track);
        /** The colour of a tablature string (from 1); 0 when the strings are not coloured. */
        juce::uint32 getStringColour (int string) const noexcept;
        /** Grows rows 4 and 0 so that the first staff lies far enough down. */
        void ensureStaffTop (SpacingTrack& rows) const;
        /** The sum of the chord-name and chord-diagram band heights for the flags set. */
        int getOptionalBandsHeight() const;
        /** The height of a track header: 24 units, plus style value 16 in tablature mode when an
            entry of the list carries extra items. */
        int getTrackHeaderHeight (const TrackHeaderList& list) const;

        /** Whether a track takes part in the layout (getShownTrackNumber) and whether it is drawn collapsed. */
        bool isTrackShown (const Track& track);
        bool isTrackCollapsed (const Track& track) const;
        bool alignsTracks() const noexcept                      { return (flags & multitrackFlag) != 0; }
        /** The height given to a track's block in the last placement, 0 when not placed. */
        int getPlacedHeight (int trackNumber) const;

        /** Builds the row stack of a track block over the given measures (already laid out). */
        std::shared_ptr<SpacingTrack> buildTrackBlock (ScoreTrack& track, const std::vector<MeasureImpl*>& measures);

        /** The lyric line height of a track in pixels: rnd(20 x scale) with lyrics, else 0. */
        int getLyricLineHeight (const ScoreTrack& track) const;

        /** rnd(v x scale). */
        int px (float units) const noexcept;
        /** A spacing value by its number from 1 to 23 (0 outside). */
        int getStyleValue (int number) const noexcept;

        //==============================================================================
        int getFlags() const noexcept                           { return flags; }
        bool showsNotation() const noexcept                     { return (flags & notationFlag) != 0; }
        bool showsTablature() const noexcept                    { return (flags & tablatureFlag) != 0; }
        /** Row-stack mode: 1 notation, 2 tablature, 3 both. */
        int getStaffMode() const noexcept                       { return (showsNotation() ? 1 : 0) | (showsTablature() ? 2 : 0); }
        float getScale() const noexcept                         { return scale; }
        float getFontScale() const noexcept                     { return fontScale; }
        LayoutController& getController() noexcept              { return controller; }
        LayoutStyles& getStyles() noexcept                      { return styles; }
        const LayoutStyles& getStyles() const noexcept          { return styles; }
        LayoutResources& getResources() noexcept                { return resources; }
        const std::vector<TrackPlacement>& getTrackPlacements() const noexcept { return trackPlacements; }
        int getContentWidth() const noexcept                    { return contentWidth; }
        int getContentHeight() const noexcept                   { return contentHeight; }
        void setTopOffset (int offset) noexcept                 { topOffset = offset; }
        bool areTiesResolved() const noexcept                   { return tiesResolved; }
        void clearTiesResolved() noexcept                       { tiesResolved = false; }
        bool usesImageCache() const noexcept                    { return styleFlagA; }
        bool usesPrerenderedImages() const noexcept             { return styleFlagB; }
        bool isColourCoded() const noexcept                     { return colourCodedTabs; }
        double getPlayCursor() const noexcept                   { return playCursor; }
        void setPlayCursor (double position) noexcept           { playCursor = position; }
        bool areAllTracksCollapsed() const noexcept             { return allTracksCollapsed; }

        /** The state of a "P.M" or "L.R" run while one paint pass draws its beats. */
        struct ExtensionRun
        {
            int startX = 0;
            bool active = false;
            bool highlighted = false;
        };

        /** The runs of the current paint pass; each layout keeps its own, so the view and the
            printout never share them. */
        ExtensionRun palmMuteRun, letRingRun;
        /** Starts a paint pass: no run is open. */
        void beginPaintPass() noexcept                          { palmMuteRun = {}; letRingRun = {}; }

        // The metrics in layout units, copied from the styles by setScale.
        int staffGapMin = 0, staffTopMin = 0, tabGapWithScore = 0, tabLineSpacing = 0, staffLineSpacing = 0,
            trackGap = 0, topMargin = 0, leftMargin = 0, bottomGap = 0;

    protected:
        LayoutStyles styles;
        LayoutResources resources;
        LayoutController& controller;
        double playCursor = 0.0;
        std::vector<TrackPlacement> trackPlacements;
        bool allTracksCollapsed = false;
        float scale = 1.0f;
        float fontScale = 0.0f;
        float dpi = 96.0f;
        int flags = 0;
        int contentWidth = 0;
        int contentHeight = 0;
        int topOffset = 0;
        std::array<int, LayoutStyles::numValues> metrics {};
        bool colourCodedTabs = false;
        bool styleFlagA = false;
        bool styleFlagB = false;
        bool tiesResolved = false;
        const ScoreTrack* colouredTrack = nullptr;
        std::vector<juce::uint32> stringColours;

    private:
        JUCE_DECLARE_NON_COPYABLE (LayoutBase)
    };
}
