#include "ViewsTestSupport.h"

#include "commands/framework/ActionManager.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "score/views/MeasuresColumn.h"
#include "score/views/TableTracksEditor.h"

namespace pvl::test
{
    namespace
    {
        /** A track table over a song of 12 measures and 8 tracks, small enough to scroll both ways. */
        struct TableFixture
        {
            TableFixture()
            {
                doc = makeViewDocument (12, 8);
                table = std::make_unique<TableTracksEditor> (*doc);
                table->setSize (500, 200);
            }

            MeasuresColumn& grid()                      { return table->getMeasuresColumn(); }

            juce::Point<int> cellCentre (int row, int column)
            {
                const auto& r = grid().getRows()[(size_t) row - 1];
                const auto& c = grid().getColumns()[(size_t) column - 1];
                return { c.x + c.width / 2, r.y + r.height / 2 };
            }

            int caretTrackNumber()                      { return doc->getCaret()->getTrack()->getNumber(); }
            int caretMeasureNumber()                    { return doc->getCaret()->getMeasure()->getHeader()->getNumber(); }

            std::shared_ptr<SongDoc> doc;
            std::unique_ptr<TableTracksEditor> table;
        };
    }

    TEST (MeasuresColumn, RowsAndColumnsAreFoundByPosition)
    {
        auto doc = makeViewDocument (4, 3);
        MeasuresColumn column (*doc, nullptr, nullptr);
        EXPECT_EQ (column.rowAt (0), -1);
        EXPECT_EQ (column.columnAt (0), -1);

        // Rows start below a control row and leave a gap between the second and the third.
        column.addRow (10, 20, nullptr);
        column.addRow (30, 20, nullptr);
        column.addRow (60, 10, nullptr);

        const struct { int y, row; } cases[] = {
            { 0, 0 }, { 29, 0 }, { 30, 1 }, { 49, 1 }, { 55, -1 }, { 60, 2 }, { 500, 2 }
        };

        for (const auto& c : cases)
            EXPECT_EQ (column.rowAt (c.y), c.row) << "y " << c.y;

        const int total = column.buildColumns();
        ASSERT_EQ (column.getColumns().size(), 4u);
        EXPECT_EQ (total, column.getColumns().back().x + column.getColumns().back().width);
        EXPECT_EQ (column.columnAt (-5), 0);
        EXPECT_EQ (column.columnAt (100000), 3);

        auto empty = std::make_shared<SongDoc> (nullptr, nullptr, nullptr);
        MeasuresColumn none (*empty, nullptr, nullptr);
        EXPECT_EQ (none.buildColumns(), 0);
        EXPECT_TRUE (none.getColumns().empty());
    }

    TEST (MeasuresColumn, AClickOnACellMovesTheCaretThere)
    {
        TableFixture f;
        ASSERT_EQ (f.grid().getRows().size(), 8u);
        ASSERT_EQ (f.grid().getColumns().size(), 12u);
        ASSERT_EQ (f.caretTrackNumber(), 1);

        const auto p = f.cellCentre (2, 3);
        f.grid().mouseDown (mouseAt (f.grid(), p, leftButton));
        f.grid().mouseUp (mouseAt (f.grid(), p, leftButton));

        EXPECT_EQ (f.caretTrackNumber(), 2);
        EXPECT_EQ (f.caretMeasureNumber(), 3);

        // A click beyond the last column takes the last measure.
        f.grid().mouseUp (mouseAt (f.grid(), { f.grid().getColumns().back().x + 500, p.y }, leftButton));
        EXPECT_EQ (f.caretMeasureNumber(), 12);
    }

    TEST (MeasuresColumn, ARightClickTakesTheRowsTrackAndAsksForTheMenu)
    {
        TableFixture f;
        f.doc->getCaret()->moveToMeasure (f.doc->getCaret()->getTrack()->getMeasure (4));

        std::vector<bool> menus;
        MeasuresColumn::setContextMenuHandler ([&] (SongDoc& d, juce::Component&, bool editing) {
            EXPECT_EQ (&d, f.doc.get());
            menus.push_back (editing);
        });

        const struct { int mask, row; bool editing; } cases[] = { { 0x2000, 3, true }, { 0x8000, 6, false } };

        for (const auto& c : cases)
        {
            f.doc->getActionManager().setMask (c.mask);
            f.grid().mouseDown (mouseAt (f.grid(), f.cellCentre (c.row, 1), rightButton));

            EXPECT_EQ (f.caretTrackNumber(), c.row);
            EXPECT_EQ (f.caretMeasureNumber(), 5);      // the caret's measure, not the clicked column
            ASSERT_FALSE (menus.empty());
            EXPECT_EQ (menus.back(), c.editing);
        }

        MeasuresColumn::setContextMenuHandler ({});
    }

    TEST (MeasuresColumn, ATinyCellHasNoFrameButCanBeClicked)
    {
        auto doc = makeViewDocument (2, 1);
        MeasuresColumn column (*doc, nullptr, nullptr);
        column.addRow (0, 30, doc->getSong()->getScoreTracks().front());
        column.addColumn (0, 2, 0);
        column.addColumn (2, 40, 1);
        column.setSize (42, 30);

        juce::Image image (juce::Image::ARGB, 42, 30, true);
        {
            juce::Graphics g (image);
            column.paintEntireComponent (g, true);
        }

        const auto background = image.getPixelAt (1, 15);
        EXPECT_EQ (image.getPixelAt (0, 15), background);
        EXPECT_NE (image.getPixelAt (3, 15), background);       // the frame of the wide cell

        column.selectCell (1, 15);
        EXPECT_EQ (doc->getCaret()->getMeasure()->getHeader()->getNumber(), 1);
        column.selectCell (20, 15);
        EXPECT_EQ (doc->getCaret()->getMeasure()->getHeader()->getNumber(), 2);
    }

    TEST (TableTracksEditor, BuildsOneHeaderAndOneRowPerTrack)
    {
        TableFixture f;
        const auto& headers = f.table->getTrackHeaders();
        ASSERT_EQ (headers.size(), 8u);

        for (size_t i = 0; i < headers.size(); ++i)
        {
            EXPECT_EQ (headers[i]->getY(), f.grid().getRows()[i].y);
            EXPECT_EQ (headers[i]->getHeight(), f.grid().getRows()[i].height);
            EXPECT_EQ (f.grid().getRows()[i].track->getNumber(), (int) i + 1);
        }

        const auto& last = f.grid().getColumns().back();
        EXPECT_EQ (f.grid().getWidth(), last.x + last.width);

        // A new track shows after the song is installed again.
        auto& song = *f.doc->getSong();
        auto manager = f.doc->getSongManager();
        manager->insertTrack (&song, manager->createScoreTrack (&song, 25), -1);
        f.doc->getEventManager().sendEvent (std::make_shared<UpdateEvent> (UpdateEvent::songInstalled));
        EXPECT_EQ (f.table->getTrackHeaders().size(), 9u);
        EXPECT_EQ (f.grid().getRows().size(), 9u);
    }

    TEST (TableTracksEditor, TheTwoColumnsScrollTogetherVertically)
    {
        TableFixture f;
        auto& headers = f.table->getHeadersViewport();
        auto& measures = f.table->getMeasuresViewport();

        headers.setViewPosition (0, 60);
        EXPECT_EQ (measures.getViewPositionY(), 60);
        EXPECT_EQ (measures.getViewPositionX(), 0);

        measures.setViewPosition (120, 20);
        EXPECT_EQ (headers.getViewPositionY(), 20);
        EXPECT_EQ (headers.getViewPositionX(), 0);
        EXPECT_EQ (measures.getViewPositionX(), 120);

        headers.setViewPosition (0, 0);
        EXPECT_EQ (measures.getViewPosition(), juce::Point<int> (120, 0));
    }

    TEST (TableTracksEditor, TheCurrentMeasureIsMarkedAndScrolledIntoView)
    {
        TableFixture f;
        EXPECT_EQ (f.grid().getCaretColumn(), 1);

        TransportEvent::State state;
        state.measureNumber = 11;
        f.doc->getEventManager().sendEvent (std::make_shared<TransportEvent> (2, state));

        EXPECT_EQ (f.grid().getCaretColumn(), 11);
        EXPECT_EQ (f.grid().getHighlightedMeasure(), 11);
        const auto& column = f.grid().getColumns()[10];
        const auto visible = f.table->getMeasuresViewport().getViewArea();
        EXPECT_GT (visible.getX(), 0);
        EXPECT_TRUE (visible.getHorizontalRange().contains ({ column.x, column.x + column.width })) << visible.toString();

        // The header strip gets the column's place in the visible area.
        int x = 0, width = 0;
        f.grid().getMeasureSpan (10, x, width);
        EXPECT_EQ (x, column.x - visible.getX() - 1);
        EXPECT_EQ (width, column.width);
    }

    TEST (TableTracksEditor, TrackButtonsFollowTheirCommands)
    {
        TableFixture f;
        auto& commands = f.doc->getActionManager();
        const int ids[] = { TableTracksEditor::trackPropertiesCommand, TableTracksEditor::trackRemoveCommand,
                            TableTracksEditor::trackMoveUpCommand, TableTracksEditor::trackMoveDownCommand };

        commands.setMask (0);
        f.doc->getEventManager().sendEvent (std::make_shared<TransportEvent> (9, 1));

        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE (f.table->getTrackButton (i).isEnabled()) << i;

        commands.setMask (0x2000);
        f.doc->getEventManager().sendEvent (std::make_shared<TransportEvent> (9, 1));
        int enabled = 0;

        for (int i = 0; i < 4; ++i)
        {
            ASSERT_NE (commands.findAction (ids[i]), nullptr) << i;
            EXPECT_EQ (f.table->getTrackButton (i).isEnabled(), commands.isActionEnabled (ids[i])) << i;
            enabled += f.table->getTrackButton (i).isEnabled() ? 1 : 0;
        }

        EXPECT_GT (enabled, 0);
    }

    TEST (TableTracksEditor, TheHeaderStripLiesRightOfTheHeadersUnderTheToolbar)
    {
        TableFixture f;
        EXPECT_EQ (f.table->getHeaderStripArea(), juce::Rectangle<int> (200, 28, 300, 20));

        f.table->setSize (150, 30);
        EXPECT_EQ (f.table->getHeaderStripArea(), juce::Rectangle<int> (150, 28, 0, 2));
    }
}
