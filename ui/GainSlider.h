#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace cmn
{
    /** The fader of the level meters: a linear slider whose position 0..1 is shown and reported as a
        level in dB, level = top + 20 × ln(position) (the meters use the same pair, so a fader level
        and a meter reading agree), with a snap to 0 dB and a "-inf" bottom. It draws only its
        thumb: the meter behind it shows through.
    */
    class GainSlider : public juce::Slider
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void gainSliderValueChanged (GainSlider*, float levelDb) = 0;
            virtual void gainSliderDragStarted (GainSlider*, float startLevelDb) = 0;
            virtual void gainSliderDragEnded (GainSlider*, float startLevelDb, float endLevelDb) = 0;
        };

        using ThumbSize = std::function<float (GainSlider&)>;
        using ThumbPainter = std::function<void (juce::Graphics&, bool vertical, juce::Rectangle<float> area,
                                                 bool enabled, bool dragging, bool mouseOver, bool pressed)>;

        /** Levels in dB: the end position shows topDb; at or below bottomDb the slider is silent.
            spareDb is only kept. */
        GainSlider (bool horizontal, const juce::String& name, double topDb, double spareDb, double bottomDb);
        ~GainSlider() override;

        float getGainDb() const;

        /** Moves the slider to the level without notifying anyone. */
        void setGainDb (float levelDb);

        /** The position whose level is 0 dB (0 when the bottom level is not below 0). */
        double getZeroDbValue() const;

        void addListener (Listener*);
        void removeListener (Listener*);

        static double gainToDb (double value, double bottomDb, double topDb);
        static double dbToGain (double levelDb, double bottomDb, double topDb);

        double getTopDb() const noexcept        { return topDb; }
        double getBottomDb() const noexcept     { return bottomDb; }
        double getSpareDb() const noexcept      { return spareDb; }

        /** The thumb's size in pixels; by default the look-and-feel's thumb radius minus 2. */
        ThumbSize thumbSize;

        /** Paints the thumb; by default a face in the item colours with an outline. */
        ThumbPainter thumbPainter;

        /** The default thumb painter. */
        static void paintDefaultThumb (juce::Graphics&, bool vertical, juce::Rectangle<float> area,
                                       bool enabled, bool dragging, bool mouseOver, bool pressed);

        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        juce::String getTextFromValue (double value) override;
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    private:
        float defaultThumbSize();

        juce::String sliderName;
        float dragStartDb = 0.0f;
        double bottomDb, spareDb, topDb;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainSlider)
    };
}
