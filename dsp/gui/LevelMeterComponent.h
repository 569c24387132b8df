#pragma once

#include "dsp/LevelMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace pvl
{
    /** A passive display of a LevelMeter: it polls the meter every 50 ms and draws one framed
        bar per channel, with a red clip mark held for 3 seconds after a poll saw the level
        above 0.99. It activates the meter while it exists; the meter must outlive it.
    */
    class LevelMeterComponent : public juce::Component,
                                public juce::Timer
    {
    public:
        static constexpr int pollIntervalMs = 50;
        static constexpr int barWidth = 12;
        static constexpr double clipLevel = 0.99;
        static constexpr std::int64_t clipHoldMs = 3000;

        /** One channel as shown. */
        struct Entry
        {
            double level = 0.0;
            bool clip = false;
            std::int64_t lastClipTime = 0;
        };

        explicit LevelMeterComponent (LevelMeter& meter);
        ~LevelMeterComponent() override;

        void timerCallback() override;
        void paint (juce::Graphics&) override;

        const std::vector<Entry>& getEntries() const noexcept   { return entries; }

        /** The bar of a channel, for a given number of shown channels. */
        juce::Rectangle<int> getBarBounds (int index, int numShown) const;

    private:
        LevelMeter& meter;
        std::vector<Entry> entries;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterComponent)
    };
}
