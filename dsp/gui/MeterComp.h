#pragma once

#include "dsp/gui/MeterCompBase.h"
#include "ui/GainSlider.h"

namespace cmn
{
    /** A level meter with a bar per channel over the whole component, horizontal when it is
        wider than high, and an optional gain control: two gain sliders laid over the bars, the
        one matching the shape shown while somebody listens.
    */
    class LevelWatcher::MeterComp : public LevelWatcher::MeterCompBase,
                                    private GainSlider::Listener
    {
    public:
        MeterComp (juce::Colour backgroundColour, double maxDb, double minDb, double minusInfinityDb,
                   int numChannels);
        ~MeterComp() override;

        void setCaption (const juce::String&) override;
        void setGainVisible (bool) override;
        void setGain (float db, bool notify) override;
        double getGain() const override;
        void setGainPopupDisplay (bool showOnDrag, bool showOnHover, juce::Component* parent,
                                  int hoverTimeoutMs) override;

        void paint (juce::Graphics&) override;
        void resized() override;
        juce::String getTooltip() override;

        GainSlider& getHorizontalSlider() noexcept  { return *horizontalSlider; }
        GainSlider& getVerticalSlider() noexcept    { return *verticalSlider; }

        /** The area the bars are drawn in, inside the frame (for tests and tools). */
        juce::Rectangle<int> getBarArea() const;

    private:
        void gainSliderValueChanged (GainSlider*, float db) override;
        void gainSliderDragStarted (GainSlider*, float startDb) override;
        void gainSliderDragEnded (GainSlider*, float startDb, float endDb) override;

        juce::Rectangle<int> getFramedArea() const;

        std::unique_ptr<GainSlider> horizontalSlider, verticalSlider;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComp)
    };
}
