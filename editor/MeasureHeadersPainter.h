#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    class SongDoc;
    class MeasureHeader;

    /** Paints the measure-header cells of a row: each measure's number (and marker), the
        highlighted measure marked. Mixed into the components that show a header row; they say
        where each measure's cell lies and may paint the background and the cells themselves.

        Message thread only.
    */
    class MeasureHeadersPainter
    {
    public:
        /** Cell state flags handed to paintHeader. */
        enum CellFlags
        {
            firstHeaderFlag = 0x04,
            lastHeaderFlag  = 0x08,
            highlightedFlag = 0x10
        };

        virtual ~MeasureHeadersPainter();

        /** The document whose measure headers are painted; null paints nothing. */
        virtual SongDoc* getDocument() const = 0;

        /** Where the cell of the measure at the index lies, relative to the painted area;
            x = width = 0 (nothing painted) by default. */
        virtual void getMeasureSpan (int measureIndex, int& x, int& width);

        /** The number of the measure drawn highlighted; -1 for none. */
        virtual void setHighlightedMeasure (int measureNumber);
        int getHighlightedMeasure() const noexcept                      { return highlightedMeasure; }

        /** Fills the row with the panel background and a separator line along its bottom. */
        virtual void paintBackground (juce::Graphics&, juce::Rectangle<int> area);

        /** Paints one cell: the highlight, a left separator and the header's label. */
        virtual void paintHeader (juce::Graphics&, const MeasureHeader& header, juce::Rectangle<int> cell, int flags);

        /** The background, then every header whose span is not empty. */
        void paintHeaders (juce::Graphics&, juce::Rectangle<int> area);

        /** The label of a header: its number, then " - " and the marker's text when it has one. */
        static juce::String getHeaderLabel (const MeasureHeader& header);

    private:
        int highlightedMeasure = -1;
    };
}
