#pragma once

#include "dsp/MultiBandEQ.h"
#include "ui/AppComboBox.h"
#include "ui/AppToolbar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** The graphical editor of a multiband equaliser: a toolbar (reset, presets, on/off), a row of
        band-type selectors, and the response graph with one column per band and a last column for
        the overall gain. A band's point is dragged to set its frequency and gain, the wheel over
        its column sets its Q; the gain column's bar sets the overall gain.

        Each band column is logarithmic over its own band's range, and all columns are equally
        wide. The total and selected-band curves are cached until a change clears them.

        Message thread only; changes go through the equaliser's own operations.
    */
    class MultiBandEQEditor : public juce::Component,
                              public MultiBandEQ::Listener,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener,
                              public juce::SettableTooltipClient
    {
    public:
        class EQFilterControl;
        class PopupDisplayComponent;

        static constexpr int gainDivisions = 7;
        static constexpr int resetIconResource = 113;
        static constexpr int presetsIconResource = 65;
        static constexpr int bubbleTimeoutMs = 1000;

        /** Builds the editor and sizes it; the owner takes that size. */
        explicit MultiBandEQEditor (std::shared_ptr<MultiBandEQ> equaliser);
        ~MultiBandEQEditor() override;

        /** The colour of a band's point and marks (ten entries, repeated beyond). */
        static juce::Colour getBandColour (int index);

        /** The item ids of the type selectors, in list order. */
        static const int* getTypeSelectorIds (int& count);

        MultiBandEQ& getEqualiser() const noexcept                 { return *equaliser; }
        const std::shared_ptr<MultiBandEQ>& getSharedEqualiser() const noexcept { return equaliser; }

        juce::TextButton& getEnableButton() noexcept               { return *enableButton; }
        juce::Button& getResetButton() noexcept                    { return *resetButton; }
        juce::Button& getPresetsButton() noexcept                  { return *presetsButton; }
        AppToolbar& getToolbar() noexcept                          { return toolbar; }

        int getNumBandControls() const noexcept                    { return bandControls.size(); }
        EQFilterControl& getBandControl (int index) const          { return *bandControls[index]; }
        EQFilterControl& getGainControl() const noexcept           { return *gainControl; }
        AppComboBox& getTypeSelector (int index) const             { return *typeSelectors[index]; }

        //==============================================================================
        int getSelectedBand() const noexcept                       { return selectedBand; }
        void setSelectedBand (int index);

        void setBandFrequencyAndGain (int index, float frequency, float gainDb);
        void setBandQ (int index, float q);

        /** Refreshes the tooltips of a band's selector and point; −1 refreshes the gain column. */
        void updateBandTooltips (int index);

        /** The scales: 0 for a frequency or x outside every column. */
        float frequencyToX (float frequency) const;
        float xToFrequency (float x) const;
        float gainDbToY (float db) const;

        float getBandGainDb (int index) const                      { return equaliser->getBandGainDb (index); }
        float getBandQ (int index) const                           { return (float) equaliser->getBandQ (index); }
        int getBandType (int index) const                          { return equaliser->getBandType (index); }
        float getBandFrequency (int index) const                   { return (float) equaliser->getBandFrequency (index); }
        juce::Range<float> getBandRange (int index) const;

        juce::Rectangle<float> getGraphArea() const noexcept       { return graphArea; }
        float getMaxGainDb() const noexcept                        { return maxGainDb; }
        float getMinFrequency() const noexcept                     { return minFrequency; }

        /** The response of all bands at a frequency in dB (−100 at most down); band gains of the
            types without a gain and the overall gain take no part. */
        double getTotalResponseDb (double frequency) const;

        /** The selected band's own curve at a frequency in dB; −100 without a selected band. */
        double getSelectedResponseDb (double frequency) const;

        /** The cached curves as painted; an empty path is rebuilt by the next paint. */
        const juce::Path& getTotalCurve() const noexcept           { return totalCurve; }
        const juce::Path& getSelectedCurve() const noexcept        { return selectedCurve; }

        //==============================================================================
        /** The value bubble, if one is shown. */
        PopupDisplayComponent* getPopup() const noexcept           { return popup.get(); }

        /** Replaces the bubble by a new, empty one for the column, shown in this editor. */
        PopupDisplayComponent& showNewPopup (EQFilterControl& owner);

        /** Deletes the bubble. */
        void deletePopup();

        //==============================================================================
        void mouseMove (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void bandsRebuilt (MultiBandEQ*) override;
        void parametersChanged (MultiBandEQ*) override;
        void buttonClicked (juce::Button*) override;
        void comboBoxChanged (juce::ComboBox*) override;

    private:
        std::shared_ptr<MultiBandEQ> equaliser;
        int numBands = 0;
        juce::Rectangle<float> graphArea;
        int selectedBand = -1;
        float minFrequency = 20.0f;
        float maxGainDb = 24.0f;
        juce::Colour curveColour;
        AppToolbar toolbar { 1.0f };
        juce::TextButton* enableButton = nullptr;
        juce::Button* resetButton = nullptr;
        juce::Button* presetsButton = nullptr;
        std::unique_ptr<PopupDisplayComponent> popup;
        juce::OwnedArray<AppComboBox> typeSelectors;
        juce::OwnedArray<EQFilterControl> bandControls;
        std::unique_ptr<EQFilterControl> gainControl;
        juce::Path totalCurve, selectedCurve;

        /** Hands the editor the mouse moves over its children (the toolbar, the columns), so that
            its tooltip follows the mouse off the graph. */
        struct ChildMoveForwarder : public juce::MouseListener
        {
            explicit ChildMoveForwarder (MultiBandEQEditor& e) : editor (e) {}
            void mouseMove (const juce::MouseEvent& e) override;
            MultiBandEQEditor& editor;
        };

        ChildMoveForwarder childMoves { *this };

        void rebuildBandControls (bool relayout);
        void clearCurves();
        void buildCurve (juce::Path&, bool selected) const;
        int letterWidth() const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandEQEditor)
    };
}
