#pragma once

#include "commands/framework/EventListener.h"
#include "editor/CtrlTrackRowComp.h"
#include "editor/EditorViewport.h"
#include "score/layout/LayoutController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace pvl
{
    class Caret;
    class EditorKit;
    class GraphicResourceFactoryImpl;
    class GraphicsPainter;
    class LayoutBase;
    class MeasureImpl;
    class Painter;
    class SongDoc;

    /** The view that shows the score of a song document: notation and tablature of the shown
        tracks, drawn by an exchangeable layout (vertical, horizontal or linear) for which it is
        the host.

        It sits in a scrolling EditorViewport, keeps the caret or the play position in sight,
        hosts the rows of the special tracks above the score in the linear multitrack view,
        forwards the mouse to the editing kit and listens to the document's update (type 2) and
        transport (type 13) events.

        Message thread only; painting and the play-area repaint run under the document lock.
    */
    class Tablature : public juce::Component,
                      public LayoutController,
                      public EventListener,
                      public EditorViewport::Listener
    {
    public:
        explicit Tablature (SongDoc& document);
        ~Tablature() override;

        //==============================================================================
        // LayoutController
        GraphicResourceFactory& getGraphicResourceFactory() override;
        SongManager& getSongManager() override;
        Song* getSong() override;
        void fillLayoutStyles (LayoutStyles& styles) override;
        int getShownTrackNumber() override;
        bool isSelectedMeasure (const Measure& measure) override;
        bool isCaretBeat (const Beat& beat) override;
        bool isLoopEnabled() override;
        bool isInLoop (const MeasureHeader& header) override;
        bool isLoopStart (const MeasureHeader& header) override;
        bool isLoopEnd (const MeasureHeader& header) override;
        int getEntryPitch (const Voice& voice) override;

        //==============================================================================
        /** Installs a new layout: 1 vertical, 2 horizontal, anything else linear, at the zoom
            (percent), with the flags; posts an update of kind 1. */
        void installLayout (int kind, int flags, int zoomPercent);

        /** Takes a ready layout (no event). */
        void setLayout (std::shared_ptr<LayoutBase> newLayout);
        LayoutBase* getLayout() const noexcept                          { return layout.get(); }

        /** round(scale x 100), or 100 without a layout. */
        int getZoomPercent() const;

        /** Sets the scale to percent / 100 and reports it with a zoom event of kind 2; false
            without a layout or when the scale is already that. */
        bool setZoomPercent (int percent);

        /** Re-applies the layout's scale (new styles and colours, everything laid out again). */
        void applyScale();

        /** Lays everything out again and repaints. */
        void relayoutAll();

        /** Lays out the measures at the header index again. */
        void relayoutFrom (int index);

        //==============================================================================
        /** The viewport the view listens to (moves the registration). */
        void setViewport (EditorViewport* newViewport);
        EditorViewport* getViewport() const noexcept                    { return viewport; }

        /** Follow the play position (catch playhead). */
        void setFollowHorizontally (bool shouldFollow);
        bool isFollowHorizontally() const noexcept                      { return followHorizontally; }

        /** The catch-playhead switch in the vertical layout, else the pending vertical follow. */
        bool getScrollFollow() const;

        /** Set by a new song: the next paint follows the caret from scratch. */
        void setNewSong (bool isNew) noexcept                           { newSong = isNew; }

        //==============================================================================
        /** The rows of the special tracks (linear multitrack view only). */
        void rebuildRows();
        void placeRows (juce::Rectangle<int> visibleArea);
        void refreshRowColours();
        void checkRowHeights();
        const CtrlTrackRows& getRows() const noexcept                   { return rows; }
        int getControlRowsHeight() const noexcept                       { return controlRowsHeight; }

        //==============================================================================
        /** Scrolls so that the measure of the beat is in sight; true when it scrolled. */
        bool scrollToBeat (const Beat* beat, bool horizontally, bool vertically);

        /** Repaints where the play position was and is, following it when it left the view. */
        void repaintPlayArea();

        /** Under the document lock forgets the cached caret area and repaints everything. */
        void repaintLocked();

        /** Repaints the area of a measure's cached image. */
        void repaintRegions (MeasureImpl& measure);

        /** Repaints the caret's measure (the blink). */
        void repaintCaret();

        /** The document's caret. */
        const std::shared_ptr<Caret>& getCaret();

        /** Puts the caret on track 1 at the song's start. */
        void resetCaret();

        /** Whether the measure is inside the player's loop. */
        bool isMeasureInLoop (int measureNumber);

        //==============================================================================
        /** The context menu of the score for a right click: the command strip with the command
            menu in the editing state, the application's edit menu otherwise. */
        void requestContextMenu();

        /** Shows the command strip with the command menu below it for the owner and returns
            when the strip is dismissed, with its modal result (0 when none was made). */
        static int showPopupMenu (juce::Component& owner, SongDoc& document);

        /** The score's context menu over the owner: in the editing state the command strip and
            menu (showPopupMenu), else the application's edit menu. */
        static void showContextMenu (juce::Component& owner, SongDoc& document, bool editingState);

        /** Fills the application's edit menu (installed by the application; without it the
            right click outside the editing state shows nothing). */
        using EditMenuFiller = std::function<void (SongDoc&, juce::PopupMenu&)>;
        static void setEditMenuFiller (EditMenuFiller filler);

        //==============================================================================
        EditorKit& getEditorKit() noexcept                              { return *editorKit; }
        SongDoc& getDocument() noexcept                                 { return document; }
        juce::Colour getBackgroundColour() const noexcept               { return juce::Colour (backgroundColour); }

        /** Paints the visible part of the score at the clip (the body of paint). */
        void paintContent (GraphicsPainter& painter, juce::Rectangle<int> clip);

        //==============================================================================
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

        void onEvent (EventBase& event) override;
        void viewportAreaChanged (EditorViewport&, const juce::Rectangle<int>& visibleArea) override;

    private:
        /** The visible area in content coordinates (the whole view without a viewport). */
        juce::Rectangle<int> getVisibleArea() const;
        void applyLayout();
        void updateContentSize();
        bool isEditingWithNotation() const;
        void paintCaret (Painter& painter);
        /** The note-input handler of pitch entry: removes the voice's note sounding the pitch,
            else adds one on a free string that reaches it. */
        static void inputNoteAtPitch (SongDoc& doc, Voice& voice, int pitch);
        MeasureImpl* findCaretMeasure() const;
        juce::Rectangle<int> getBeatArea (const Beat* beat) const;

        SongDoc& document;
        EditorViewport* viewport = nullptr;
        juce::uint32 backgroundColour = 0xFFFFFFFF;
        std::unique_ptr<EditorKit> editorKit;
        std::unique_ptr<GraphicResourceFactoryImpl> imageFactory;
        bool followHorizontally = true;
        bool verticalFollowPending = false;
        bool newSong = false;
        bool painting = false;
        bool repositionPending = false;
        bool laidOut = false;           // every measure laid out at the layout's current scale and flags
        std::shared_ptr<LayoutBase> layout;
        const Beat* lastPlayBeat = nullptr;
        const Beat* lastCaretBeat = nullptr;
        double lastPlayPosition = 0.0;
        int paintOriginX = 0, paintOriginY = 0;
        int contentWidth = 0, contentHeight = 0;
        int controlRowsHeight = 0;
        CtrlTrackRows rows;

        JUCE_DECLARE_WEAK_REFERENCEABLE (Tablature)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tablature)
    };
}
