#pragma once

#include "commands/framework/EventListener.h"
#include "editor/CtrlTrackRowComp.h"
#include "editor/EditorBase.h"
#include "score/views/ScoreViewSettings.h"

#include <memory>
#include <vector>

namespace pvl
{
    class MeasureHeadersRowComp;
    class Tablature;
    class TablatureViewport;

    /** The pane that shows the score of a song document: the fixed rows at the top (the
        measure-headers row) and the scrolling tablature below. One instance per document, shown
        by the editor, viewer and 3D views alike; each host reconfigures it with its own settings
        prefix.

        The pane keeps the per-view display options (staves, chord names and diagrams, compact
        spacing, zoom, catch playhead) in the settings under the host's prefix, follows the
        document's redraw, update, transport and zoom events, blinks the caret while editing and
        turns the mouse wheel into caret steps or transport seeks (scrolling with Alt or Shift,
        and while the player is busy).

        Message thread only.
    */
    class TablatureEditor : public EditorBase,
                            public EventListener,
                            private juce::Timer
    {
    public:
        /** The caret blinks at this period while editing. */
        static constexpr int blinkPeriodMs = 380;

        explicit TablatureEditor (SongDoc& document);
        ~TablatureEditor() override;

        /** The records of the hosts: the pane's own, the editor view's, the viewer's and the
            3D score window's. */
        static ScoreViewSettings ownSettings();
        static ScoreViewSettings editorViewSettings();
        static ScoreViewSettings viewerSettings();
        static ScoreViewSettings windowSettings();

        /** The same as setEditMode: the blink timer runs while editing is on. */
        void setEditingEnabled (bool enabled) override;
        void setEditMode (bool enabled);

        /** Reads the display options of the view whose settings keys start with the prefix
            ("editor.score.", "viewer.score.", "3d.score.", "def.score.") with that view's record
            and default zoom. */
        void applyViewSettings (const juce::String& settingsPrefix);

        /** Installs the host's layout with the options stored under its prefix. */
        void applyViewSettings (const ScoreViewSettings& settings, int defaultZoom);

        const juce::String& getSettingsPrefix() const noexcept          { return settingsPrefix; }

        //==============================================================================
        void toggleTablature();
        void toggleScore();
        void toggleCompactView();
        void toggleChordNames();
        void toggleChordDiagrams();
        void toggleCatchPlayhead();

        bool isTablatureShown() const                                   { return hasFlag (0x8); }
        bool isScoreShown() const                                       { return hasFlag (0x4); }
        bool isCompactView() const                                      { return hasFlag (0x10); }
        bool isChordNamesShown() const                                  { return hasFlag (0x20); }
        bool isChordDiagramsShown() const                               { return hasFlag (0x40); }
        bool isCatchPlayhead() const;

        /** round(layout scale x 100), 100 without a layout. */
        int getZoomPercent() const;

        //==============================================================================
        /** Shows the rows that apply; true when a visibility changed. */
        bool updateRowVisibility();

        /** Hands the current measure number to the rows and repaints those it changed (all
            visible ones with force). */
        void refreshRows (bool force);

        /** Staff entry (editing on, notation without tablature) in the caret. */
        void updateCaretStaffEntry();

        /** Takes the vertical position of the given viewport (the tracks column's). */
        void syncVerticalScroll (juce::Viewport* source);

        /** Posts the caret step or the transport seek of the wheel. */
        void stepCaretOrSeek (bool forward, bool seek);

        /** Gives the tablature the keyboard focus later, when it still exists. */
        void focusTablatureAsync();

        Tablature* getTablature() const noexcept                        { return tablature.get(); }
        TablatureViewport* getViewport() const noexcept                 { return viewport.get(); }
        const CtrlTrackRows& getRows() const noexcept                   { return rows; }
        bool areRowsShown() const noexcept                              { return showRows; }

        //==============================================================================
        void onEvent (EventBase& event) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void timerCallback() override;
        bool hasFlag (int flag) const;
        void toggleFlag (int flag, bool staff);
        void storeInt (const juce::String& suffix, int value);

        juce::String settingsPrefix { "def.score." };
        juce::Time lastWheelEventTime;
        bool showRows = true;
        std::shared_ptr<MeasureHeadersRowComp> measureHeadersRow;
        CtrlTrackRows songRows;
        CtrlTrackRows rows;
        std::shared_ptr<Tablature> tablature;
        std::shared_ptr<TablatureViewport> viewport;

        JUCE_DECLARE_WEAK_REFERENCEABLE (TablatureEditor)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablatureEditor)
    };
}
