#pragma once

#include "editor/MeasureHeadersPainter.h"
#include "score/views/TableTracksViewport.h"

#include <functional>
#include <memory>
#include <vector>

namespace pvl
{
    class EditorBase;
    class Track;

    /** The measure-by-track grid beside the track table's headers: one column per measure
        header, one row per track, each cell a frame in the track's colour, filled when the
        track's measure has content. A click on a cell moves the caret to that track and
        measure; a right click puts the caret on the row's track at the caret's measure and asks
        for the context menu. Control-track row components can be stacked above the rows.

        It also feeds the header strip of the track table with the column positions (as its
        MeasureHeadersPainter) and scrolls the caret's column into view.

        Owned by the track table, inside that table's viewport. Message thread only.
    */
    class MeasuresColumn : public juce::Component,
                           public MeasureHeadersPainter,
                           public TableTracksViewport::Listener
    {
    public:
        /** Opens the score's context menu for the document: editingState tells whether the
            command manager is in the editing state (the tablature's strip and menu then), else
            the song editor's edit menu is wanted. The application installs it. */
        using ContextMenuHandler = std::function<void (SongDoc& document, juce::Component& origin, bool editingState)>;

        /** The editor gets the wheel events; the viewport is the one the column sits in (both
            may be null). */
        MeasuresColumn (SongDoc& document, EditorBase* owningEditor, TableTracksViewport* viewport);
        ~MeasuresColumn() override;

        /** The context-menu opener of every measures column (an empty one opens nothing). */
        static void setContextMenuHandler (ContextMenuHandler handler);

        //==============================================================================
        /** A track's row, and a column of one measure header. */
        struct Row      { int y = 0, height = 0; std::shared_ptr<Track> track; };
        struct Column   { int x = 0, width = 0, headerIndex = 0; };

        /** Rebuilds the columns from the label widths of the song's headers; answers the total width. */
        int buildColumns();

        /** Appends one column. */
        void addColumn (int x, int width, int headerIndex)      { columns.push_back ({ x, width, headerIndex }); }
        void clearColumns()                                     { columns.clear(); }

        void addRow (int y, int height, std::shared_ptr<Track> track);

        /** Keeps the row component, shows it at (0, y, 100, height) as a child. */
        void addRowComponent (std::shared_ptr<juce::Component> component, int y, int height);

        /** Removes every child, every row component and every row. */
        void clear();

        /** The index of the row at y or the column at x; -1 when there is none. */
        int rowAt (int y) const;
        int columnAt (int x) const;

        /** The track of the row at y, or none. */
        std::shared_ptr<Track> trackAt (int y) const;

        /** Stacks the row components from the top at the visible area's x, each at most as wide
            as the area; ignored for an empty or unchanged area. */
        void placeRowComponents (juce::Rectangle<int> area);

        /** Moves the viewport so that the column is in view, when it is not. */
        void scrollColumnIntoView (int index);

        /** Moves the caret to the measure of the column at x (plus the view's x) on the caret's
            track: what row components and the track table call for a click on their columns. */
        void selectColumnAt (int x);

        /** Moves the caret to the cell at (x, y); a row without a score track takes the caret's. */
        void selectCell (int x, int y);

        const std::vector<Row>& getRows() const noexcept                { return rows; }
        const std::vector<Column>& getColumns() const noexcept          { return columns; }
        int getCaretColumn() const noexcept                             { return caretColumn; }
        int getMinCellWidth() const noexcept                            { return minCellWidth; }

        //==============================================================================
        SongDoc* getDocument() const override                           { return &document; }
        void getMeasureSpan (int index, int& x, int& width) override;
        void setHighlightedMeasure (int measureNumber) override;

        void viewportAreaChanged (EditorViewport&, const juce::Rectangle<int>& visibleArea) override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void moveCaretTo (const std::shared_ptr<Track>& track, int measureIndex);
        void refreshRowColours();
        juce::Point<int> getViewPosition() const;

        SongDoc& document;
        EditorBase* editor = nullptr;
        TableTracksViewport* viewport = nullptr;
        int caretColumn = 0;
        std::vector<Row> rows;
        std::vector<Column> columns;
        std::vector<std::shared_ptr<juce::Component>> rowComponents;
        juce::Rectangle<int> area;
        int minCellWidth = 40;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasuresColumn)
    };
}
