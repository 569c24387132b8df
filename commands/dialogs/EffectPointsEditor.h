#pragma once

#include "commands/dialogs/EffectPointsPanelListener.h"
#include "score/model/EffectPointsBase.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/AppTextButton.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class SongFactory;

    /** Draws a bend or tremolo-bar curve on a grid of 13 positions: a row with a list of named
        presets and a "Reset" button, and the point grid below it. It starts with a copy of the
        note's curve (or of the first preset without one); nothing it does touches the note.
    */
    class EffectPointsEditor : public juce::Component,
                               private EffectPointsPanelListener
    {
    public:
        /** A named curve offered in the list. */
        struct Preset
        {
            juce::String name;
            std::shared_ptr<EffectPointsBase> points;

            /** A preset of the name whose curve is the given empty one, given the points
                (position, value) through setPoint. */
            static std::shared_ptr<Preset> make (std::shared_ptr<EffectPointsBase> curve, const juce::String& name,
                                                 std::initializer_list<std::pair<int, int>> points);
        };

        class EditorPanel;

        static constexpr int editorWidth = 380;
        static constexpr int bendHeight = 240;
        static constexpr int tremoloBarHeight = 280;

        /** The document gives the song factory (null: a factory of its own); presets with an
            empty name get no item in the list; the current curve may be null. */
        EffectPointsEditor (SongDoc* document, std::vector<std::shared_ptr<Preset>> presets,
                            bool tremoloBar, std::shared_ptr<EffectPointsBase> current);
        ~EffectPointsEditor() override;

        EditorPanel& getEditorPanel() noexcept                  { return *panel; }
        juce::ComboBox& getPresetList() noexcept                { return presetList; }
        juce::Button& getResetButton() noexcept                 { return resetButton; }
        const std::vector<std::shared_ptr<Preset>>& getPresets() const noexcept { return presets; }

        /** Shows the preset of the list item id (position in the list plus 1). */
        void showPreset (int itemId);

        /** Shows the starting curve again: the current one, or the first preset. */
        void showStartingCurve();

        void resized() override;

    private:
        std::shared_ptr<SongFactory> factory;
        std::vector<std::shared_ptr<Preset>> presets;
        std::shared_ptr<EffectPointsBase> current;
        cmn::AppLabel presetLabel;
        cmn::AppComboBox presetList;
        cmn::AppTextButton resetButton;
        std::unique_ptr<EditorPanel> panel;

        void effectPointsChanged (const std::shared_ptr<EffectPointsBase>&) override;
        void selectMatchingPreset();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPointsEditor)
    };

    /** The point grid: 13 columns for the positions 0 to 12 and one row per value, 12 down to 0
        for a bend, 12 down to -12 for a tremolo bar. A column holds at most one point. */
    class EffectPointsEditor::EditorPanel : public juce::Component
    {
    public:
        /** Starts empty, with a working curve of the kind the flag says. */
        EditorPanel (std::shared_ptr<SongFactory> factory, bool tremoloBar);
        ~EditorPanel() override;

        /** Shows a copy of the curve's points (null: none), keeping the curve's kind, and tells the
            listeners. */
        void setCurve (const EffectPointsBase* curve);

        /** No curve when the grid holds no point or every point lies on the 0 row; else a new
            curve of the working copy's kind with the grid's points in list order. */
        std::shared_ptr<EffectPointsBase> getEffect() const;

        /** The grid's points, sorted by position. */
        const std::vector<EffectPointsBase::EffectPoint>& getGridPoints() const noexcept  { return points; }

        /** True when the grid holds exactly the curve's points in the same order. */
        bool showsPoints (const EffectPointsBase* curve) const;

        bool isTremoloBar() const noexcept                      { return tremoloBar; }
        int getNumRows() const noexcept                         { return tremoloBar ? 25 : 13; }
        int getColumnX (int column) const noexcept;
        int getRowY (int row) const noexcept;
        static int getRowValue (int row) noexcept               { return 12 - row; }

        /** The point under the mouse, highlighted (-1: none). */
        int getHighlightedPoint() const noexcept                { return highlighted; }

        /** What a released click at the position does: removes the point sitting exactly at the
            nearest grid point (but never the first or the last one), or puts a new point there in
            place of any other of its column. */
        void clickAt (juce::Point<int> position);

        void addListener (EffectPointsPanelListener* listener)      { listeners.add (listener); }
        void removeListener (EffectPointsPanelListener* listener)   { listeners.remove (listener); }

        void paint (juce::Graphics&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        std::shared_ptr<SongFactory> factory;
        const bool tremoloBar;
        std::shared_ptr<EffectPointsBase> workingCopy;      // keeps the kind of curve edited
        std::vector<EffectPointsBase::EffectPoint> points;
        int highlighted = -1;
        juce::ListenerList<EffectPointsPanelListener> listeners;

        /** A curve of the working copy's kind holding the grid's points. */
        std::shared_ptr<EffectPointsBase> makeCurve() const;
        int nearestColumn (int x) const noexcept;
        int nearestRow (int y) const noexcept;
        juce::Point<float> pointPosition (const EffectPointsBase::EffectPoint&) const noexcept;
        void changed();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
    };
}
