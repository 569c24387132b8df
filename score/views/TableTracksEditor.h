#pragma once

#include "commands/framework/EventListener.h"
#include "editor/TracksEditor.h"
#include "score/views/MeasuresColumn.h"
#include "score/views/ScoreTrackHeaderComp.h"
#include "score/views/TableTracksViewport.h"

#include <functional>
#include <memory>
#include <vector>

namespace pvl
{
    class Track;

    /** The track list in table form: a small toolbar of track commands, a column of track
        headers on the left and, beside it under a strip of measure numbers, the grid of
        measures with one row per track. Each column scrolls in its own viewport; the two are
        kept at the same vertical position. The grid marks the caret's measure, the headers the
        caret's track, and the toolbar's buttons follow their commands' state.

        It listens to the document's redraw, update and transport events. Message thread only.
    */
    class TableTracksEditor : public TracksEditor,
                              public EventListener,
                              private EditorViewport::Listener
    {
    public:
        /** Builds the header and the row component of every special track shown above the
            score tracks, in the same order; each component sized to its preferred height and
            bound to its track. By default the rows the tablature shows, headed by the tracks'
            names; null restores that. */
        using ControlTrackBuilder = std::function<void (SongDoc& document,
                                                        std::vector<std::shared_ptr<juce::Component>>& headers,
                                                        std::vector<std::shared_ptr<juce::Component>>& rows)>;

        /** Shows the document's popup menu at the component. Installed by the application. */
        using DocumentMenuHandler = std::function<void (SongDoc& document, juce::Component& origin)>;

        /** The commands of the toolbar's four track buttons. */
        static constexpr int trackPropertiesCommand = 0x3600F;
        static constexpr int trackRemoveCommand     = 0x36001;
        static constexpr int trackMoveUpCommand     = 0x36008;
        static constexpr int trackMoveDownCommand   = 0x36007;

        explicit TableTracksEditor (SongDoc& document);
        ~TableTracksEditor() override;

        static void setControlTrackBuilder (ControlTrackBuilder builder);
        static void setDocumentMenuHandler (DocumentMenuHandler handler);

        //==============================================================================
        /** Enables each track button as its command allows, ticked as its command says; an
            unregistered command disables its button. */
        void updateCommandButtons();

        /** Shows the document popup menu. */
        void showContextMenu();

        /** Repaints the headers of the previous and the new caret track when the caret changed
            track, then marks the current measure. */
        void onCaretTrackChanged();

        /** Marks the measure with the number in the grid and the header strip; below 1 the
            current measure, and without one nothing is marked. */
        void refreshCurrentMeasure (int measureNumber);

        /** Where the strip of measure numbers lies, right of the headers under the toolbar. */
        juce::Rectangle<int> getHeaderStripArea() const;

        /** One grid column per measure header, as wide as its label (at least the grid's
            minimum); lays the editor out again. */
        void layoutMeasureColumns();

        /** Builds the headers and the grid rows of the song's tracks again. */
        void rebuildRows();

        /** Keeps the other viewport at the vertical position of the one that moved. */
        void syncScroll (EditorViewport& viewport, juce::Rectangle<int> area);

        //==============================================================================
        MeasuresColumn& getMeasuresColumn() noexcept                    { return *measuresColumn; }
        TableTracksViewport& getHeadersViewport() noexcept              { return *headersViewport; }
        TableTracksViewport& getMeasuresViewport() noexcept             { return *measuresViewport; }
        juce::Component& getTracksColumn() noexcept;
        const std::vector<std::unique_ptr<ScoreTrackHeaderComp>>& getTrackHeaders() const noexcept;
        juce::Button& getTrackButton (int index)                        { return *trackButtons[(size_t) index]; }

        //==============================================================================
        void setEditingEnabled (bool enabled) override;
        void onEvent (EventBase& event) override;
        void resized() override;
        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        class TracksColumn;
        class HeaderStrip;

        void viewportAreaChanged (EditorViewport&, const juce::Rectangle<int>& visibleArea) override;
        void runTrackCommand (int index);

        std::unique_ptr<juce::Component> toolbar;
        std::vector<std::unique_ptr<juce::TextButton>> trackButtons;
        int toolbarHeight = 28;
        int trackColumnWidth = 200;
        int headerStripHeight = 20;
        std::unique_ptr<TableTracksViewport> headersViewport, measuresViewport;
        std::unique_ptr<TracksColumn> tracksColumn;
        std::unique_ptr<MeasuresColumn> measuresColumn;
        std::unique_ptr<HeaderStrip> headerStrip;
        std::vector<std::shared_ptr<juce::Component>> controlHeaders, controlRows;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableTracksEditor)
    };
}
