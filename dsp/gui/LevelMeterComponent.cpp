#include "dsp/gui/LevelMeterComponent.h"

#include "platform/Clock.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    LevelMeterComponent::LevelMeterComponent (LevelMeter& levelMeter) : meter (levelMeter)
    {
        setOpaque (false);
        setInterceptsMouseClicks (false, false);
        meter.setActive (true);
        startTimer (pollIntervalMs);
    }

    LevelMeterComponent::~LevelMeterComponent()
    {
        stopTimer();
        meter.setActive (false);
    }

    void LevelMeterComponent::timerCallback()
    {
        const auto now = plat::Clock::get().getWallTimeMilliseconds();

        if (! isShowing())
        {
            for (auto& e : entries)
                e = {};

            return;
        }

        bool changed = false;

        if ((int) entries.size() != meter.getNumChannels())
        {
            entries.assign ((size_t) meter.getNumChannels(), {});
            changed = true;
        }

        for (int i = 0; i < (int) entries.size(); ++i)
        {
            auto& e = entries[(size_t) i];
            const auto x = meter.getLevel (i);

            if (x > clipLevel)
                e.lastClipTime = now;

            const bool clip = e.lastClipTime != 0 && now - e.lastClipTime < clipHoldMs;

            if (std::abs (e.level - x) > 0.005 || clip != e.clip)
            {
                e.level = x;
                e.clip = clip;
                changed = true;
            }
        }

        if (changed)
            repaint();
    }

    juce::Rectangle<int> LevelMeterComponent::getBarBounds (int index, int numShown) const
    {
        const auto gap = (getWidth() - barWidth * numShown) / (numShown + 1);
        return { gap + index * (gap + barWidth), 0, barWidth, getHeight() };
    }

    void LevelMeterComponent::paint (juce::Graphics& g)
    {
        const auto n = (int) entries.size();
        auto* lf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel());

        if (n <= 0 || lf == nullptr)
            return;

        for (int i = 0; i < n; ++i)
        {
            const auto bar = getBarBounds (i, n);
            lf->drawLevelBar (g, bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(),
                              entries[(size_t) i].level, entries[(size_t) i].clip, true);
        }
    }
}
