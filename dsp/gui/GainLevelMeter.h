#pragma once

#include "dsp/gui/MeterCompBase.h"

namespace cmn
{
    class BaseLookAndFeel;

    /** A vertical level meter with a dB scale and a volume fader. From left to right: a column of
        dB labels, the fader (a thumb on a one-pixel track with tick marks) and a column with one
        bar per channel.

        The fader's value is a factor 0..1 standing for dB = 20 × ln(factor) + maxDb; listeners
        receive dB values. It moves in 0.1 dB steps with a detent at 0 dB.
    */
    class GainLevelMeter : public LevelWatcher::MeterCompBase
    {
    public:
        /** The fader. */
        class VolumeSlider : public juce::Slider
        {
        public:
            explicit VolumeSlider (GainLevelMeter& owner);

            void mouseDoubleClick (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;
            juce::String getTextFromValue (double value) override;
            double snapValue (double attemptedValue, juce::Slider::DragMode) override;

            /** The thumb in the fader's own coordinates. */
            virtual juce::Rectangle<float> getThumbBounds();

            float getDragStartDb() const noexcept   { return dragStartDb; }

        private:
            GainLevelMeter& meter;
            float dragStartDb = 0.0f;

            friend class GainLevelMeter;
        };

        /** The column of bars. */
        class LevelWatcherComp : public juce::Component
        {
        public:
            explicit LevelWatcherComp (GainLevelMeter& owner) : meter (owner) {}
            void paint (juce::Graphics&) override;
            void resized() override {}

        private:
            GainLevelMeter& meter;
        };

        GainLevelMeter (int numChannels, double maxDb, double minDb, double minusInfinityDb);
        ~GainLevelMeter() override;

        //==============================================================================
        void repaintMeter() override;
        void setCaption (const juce::String& text) override     { caption = text; }
        void setGainVisible (bool) override;
        void setGain (float db, bool notify) override;
        double getGain() const override;
        void setGainPopupDisplay (bool showOnDrag, bool showOnHover, juce::Component* parent,
                                  int hoverTimeoutMs) override;

        virtual float getThumbWidth() const;
        virtual float getThumbHeight() const;
        virtual void drawThumb (juce::Graphics&, juce::Rectangle<float> area, bool mouseOver, bool dragging, bool focused);
        virtual juce::Rectangle<float> getThumbBounds (juce::Rectangle<float> track, float position, bool horizontal);

        //==============================================================================
        /** The gain mapping of the fader. */
        double factorToDb (double factor) const;

        /** The fader's value as reported: its dB to a ten-thousandth, so that the single-precision
            factor of a step reads as the step itself (0 dB, not a few millionths below). */
        float getFaderDb() const;
        float dbToFactor (double db) const;

        /** The scale's marks, top to bottom, for a label spacing and a scale length. */
        static juce::Array<double> computeMarks (double maxDb, double minusInfinityDb, double spacing, double length);

        /** The label of a mark: "+6", "0", "-12", "-inf"... */
        static juce::String markText (double db, double minusInfinityDb);

        const juce::String& getCaption() const noexcept         { return caption; }
        const juce::Array<double>& getMarks() const noexcept    { return marks; }
        VolumeSlider* getVolumeSlider() const noexcept          { return volumeSlider.get(); }
        LevelWatcherComp& getBarComponent() noexcept            { return *barComponent; }
        juce::Rectangle<int> getScaleArea() const noexcept      { return scaleArea; }
        juce::Rectangle<int> getSliderArea() const noexcept     { return sliderArea; }
        juce::Rectangle<int> getBarArea() const noexcept        { return barArea; }

        void paint (juce::Graphics&) override;
        void resized() override;
        void lookAndFeelChanged() override;

    private:
        void createFader();
        void updateFonts();
        void paintBars (juce::Graphics&, int width, int height);
        void drawBar (juce::Graphics&, juce::Rectangle<float> bar, const ChannelLevel& channel);
        BaseLookAndFeel* getBaseLookAndFeel();

        juce::Font labelFont;
        int labelWidth = 0;
        float labelHeight = 0.0f;
        juce::Rectangle<int> scaleArea, sliderArea, barArea;
        juce::Array<double> marks;
        juce::String caption;
        std::unique_ptr<VolumeSlider> volumeSlider;
        std::unique_ptr<LevelWatcherComp> barComponent;
        float thumbOffset = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainLevelMeter)
    };
}
