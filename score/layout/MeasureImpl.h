#pragma once

#include "score/layout/MeasureImageBuffer.h"
#include "score/model/Measure.h"
#include <juce_graphics/juce_graphics.h>
#include <array>
#include <memory>
#include <vector>

namespace pvl
{
    class LayoutBase;
    class MeasureHeaderImpl;
    class BeatGroup;
    class DivisionGroup;
    class SpacingTrack;
    class SongManager;
    class Voice;
    class BeatImpl;
    class ScoreTrack;
    class Painter;

    /** The measure the application uses: the model measure plus one measure's layout (position,
        widths, beam and tuplet groups, accidentals shown, vertical extent, the row heights it
        needs) and a cached picture.

        A layout drives it per pass: the header's prepareLayout (which runs prepareHeaderLayout),
        beginLayout, finishLayout, contributeRowHeights, then painting. Message thread only, under
        the document's view lock.
    */
    class MeasureImpl : public Measure
    {
    public:
        /** contentFlags bits. */
        enum ContentFlags
        {
            hasBendLane     = 0x02,
            hasText         = 0x04,
            hasChord        = 0x08,
            hasTuplet       = 0x10,
            hasPickStroke   = 0x20
        };

        /** Flags of accidentalState: 11 octaves of 7 steps. */
        static constexpr int numAccidentalSteps = 77;

        explicit MeasureImpl (std::shared_ptr<MeasureHeader> header);
        ~MeasureImpl() override;

        /** Drops the cached picture. */
        void dropLayoutCache() override;

        MeasureHeaderImpl* getHeaderImpl() const noexcept;
        ScoreTrack* getScoreTrack() const noexcept;

        //==============================================================================
        void prepareHeaderLayout (LayoutBase& layout);
        void beginLayout (LayoutBase& layout);
        void groupBeats (LayoutBase& layout);
        void finishLayout (LayoutBase& layout);
        void computeWidth (LayoutBase& layout);
        void layoutBeats (LayoutBase& layout);
        /** Grows the rows this measure needs; returns rnd(styleValue19 x scale). */
        int contributeRowHeights (LayoutBase& layout, SpacingTrack& rows);
        void setRowStack (std::shared_ptr<SpacingTrack> rows);
        const std::shared_ptr<SpacingTrack>& getRowStack() const noexcept { return rowStack; }
        /** The top of a row of the measure's row stack (0 without one). */
        int getRowTop (int row) const noexcept;

        /** 0 none, 1 natural, 2 sharp, 3 flat for a MIDI value in this measure's key. */
        int getAccidental (int midiValue, bool update);
        /** Whether two voices may share a beam. */
        bool canBeamTogether (SongManager* manager, const Voice* a, const Voice* b) const;

        int getPrefixWidth (const LayoutBase& layout) const;
        int getDrawnWidth (const LayoutBase& layout) const;
        juce::Rectangle<int> getBounds (const LayoutBase& layout) const;
        /** The stretch share of a beat: stretch x (start - header start) / bar ticks. */
        int getBeatX (const Beat& beat) const;
        int getKeyWidth (const LayoutBase& layout) const;
        /** The number of accidentals of a key code (bit 0x10 ignored; 0 for unknown codes). */
        static int getKeyAccidentalCount (int keyCode) noexcept;
        /** True when no beat holds a note. */
        bool isEmpty() const;
        /** Clef code 1-5, or 0 for unknown codes. */
        int getKnownClef() const noexcept;

        /** The measure's track measure before and after (by header number), or null. */
        MeasureImpl* getTrackMeasure (int offset) const;

        //==============================================================================
        MeasureImageBuffer& getImageBuffer();
        bool needsRepaint() const;
        void releaseImageBuffer();
        void releaseChordImages();

        /** Paints the measure at its place: the body (optionally through the cached image), then
            the overlays (tuplet brackets, beat texts, barlines and repeats, alternate endings). */
        void paint (LayoutBase& layout, Painter& painter, bool isFirst, bool isLast, bool collapsed,
                    bool fillBackground = false);

        // The drawing steps; X, Y is the measure's origin.
        void drawStaffLines (LayoutBase& layout, Painter& painter, int X, int Y, int length);
        void drawClef (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawKeySignature (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawTimeSignature (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawBeats (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawBarlines (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawMeasureLines (LayoutBase& layout, Painter& painter, int X, float top, float bottom,
                               float extra, bool withNumber);
        /** Opens a line: a brace joining staff and tablature, or a thick line before the song's
            first measure when one block is shown. */
        void drawSystemBrace (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawAlternateEndings (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawTupletBrackets (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawBeatTexts (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawMarker (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawTempo (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawTripletFeel (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawLoopBrackets (LayoutBase& layout, Painter& painter, int X, int Y);
        void drawLoopBracket (Painter& painter, float bx, float top, float bottom, float w, float s, int sign, juce::Colour colour);
        /** The caret of the editing view: the whole measure, or one beat. */
        void drawCaret (LayoutBase& layout, Painter& painter, const Beat* beat, bool wholeMeasure);
        void drawMeasureHighlight (LayoutBase& layout, Painter& painter, juce::Colour colour);
        bool isSelected (LayoutBase& layout);
        /** One sign of the key signature: 1 natural, 2 sharp, 3 flat, at a position in half
            spaces below the top staff line. */
        struct KeySign { int kind; int position; };
        /** The signs drawKeySignature draws, left to right: the cancelling naturals, then the
            key's own signs; empty for unknown keys and for clefs without key positions. */
        std::vector<KeySign> getKeySignatureSigns() const;

        /** The text of an alternate-ending mask: "1. 2." for bits 0x1 and 0x2. */
        static juce::String getEndingText (int mask);

        //==============================================================================
        juce::uint8 contentFlags = 0;
        int accentLaneHeight = 0;
        int annotationHeight = 0;
        int x = 0, y = 0;
        int paintedWidth = 0, paintedHeight = 0;
        int minimumContentWidth = 0;
        juce::int64 beamSpan = 0;
        bool showClef = true, showKey = true;
        bool isFirst = false, isLast = false;
        MeasureImpl* previous = nullptr;
        MeasureImpl* next = nullptr;
        MeasureImpl* previousTied = nullptr;
        MeasureImpl* nextTied = nullptr;
        bool startsLine = false;
        int stretch = 0;
        int lowestY = 0, highestY = 0;
        int voicesWithNotes = 0;
        int beatsWithNotes = 0;
        int beatWidthsSum = 0;
        std::vector<std::shared_ptr<BeatGroup>> beamGroups;
        std::vector<std::shared_ptr<DivisionGroup>> tupletGroups;
        bool imageValid = false;
        bool laidOut = false;
        bool offScreen = false;
        int lyricIndex = 0;
        int width = 0;
        std::array<juce::uint8, numAccidentalSteps> accidentalState {};

    private:
        void extendForStem (LayoutBase& layout, const BeatGroup& group);
        void paintBody (LayoutBase& layout, Painter& painter, int X, int Y, int u, int v, bool collapsed);

        std::shared_ptr<SpacingTrack> rowStack;
        std::unique_ptr<MeasureImageBuffer> imageBuffer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureImpl)
    };
}
