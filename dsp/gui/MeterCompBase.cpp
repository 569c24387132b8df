#include "dsp/gui/MeterCompBase.h"

namespace cmn
{
    LevelWatcher::MeterCompBase::MeterCompBase (juce::Colour background, double top, double spare, double bottom,
                                                int channels)
        : maxDb (top), minDb (spare), minusInfinityDb (bottom), numChannels (channels), backgroundColour (background)
    {
    }

    LevelWatcher::MeterCompBase::~MeterCompBase()
    {
        stopTimer();

        if (watcher != nullptr)
            watcher->removeMeter (this);

        watcher = nullptr;
    }

    void LevelWatcher::MeterCompBase::setLevelWatcher (LevelWatcher* newWatcher)
    {
        if (newWatcher == watcher)
            return;

        if (watcher != nullptr)
        {
            auto* old = watcher;
            watcher = nullptr;
            old->removeMeter (this);
            setCaption ({});
        }

        if (newWatcher != nullptr)
        {
            watcher = newWatcher;
            newWatcher->addMeter (this);
            setCaption (newWatcher->getName());
            setPollingActive (isVisible());
        }
        else if (isTimerRunning())
        {
            cache.clear();
            stopTimer();
        }
    }

    void LevelWatcher::MeterCompBase::addListener (Listener* listener)
    {
        listeners.add (listener);   // a listener already added is kept once
        setGainVisible (! listeners.isEmpty());
    }

    void LevelWatcher::MeterCompBase::callListeners (const std::function<void (Listener&)>& call)
    {
        listeners.call ([&] (Listener& l) { call (l); });
    }

    void LevelWatcher::MeterCompBase::setBackgroundColour (juce::Colour colour)
    {
        if (colour == backgroundColour)
            return;

        backgroundColour = colour;
        setOpaque (colour.getAlpha() != 0);
        repaint();
    }

    void LevelWatcher::MeterCompBase::setPollingActive (bool visible)
    {
        if (visible && ! isTimerRunning())
        {
            cache.clear();
            startTimer (pollIntervalMs);
            repaint();
        }
        else if (! visible && isTimerRunning())
        {
            cache.clear();
            stopTimer();
        }
    }

    void LevelWatcher::MeterCompBase::restartPollingFromPaint()
    {
        if (! isTimerRunning())
        {
            cache.clear();
            startTimer (pollIntervalMs);
            repaint();
        }
    }

    void LevelWatcher::MeterCompBase::timerCallback()
    {
        if (watcher == nullptr)
            return;

        if (isShowing())
        {
            bool changed = false;
            const auto channels = watcher->getNumChannels();

            if ((int) cache.size() != channels)
            {
                cache.assign ((size_t) channels, {});
                changed = true;
            }

            for (int ch = 0; ch < channels; ++ch)
            {
                bool clipped = false;
                const auto level = watcher->getLevel (ch, clipped);
                auto& cached = cache[(size_t) ch];

                if (std::abs (level - cached.level) > repaintThreshold || clipped != cached.clipped)
                {
                    cached = { level, clipped };
                    changed = true;
                }
            }

            if (changed)
                repaintMeter();
        }
        else if (isTimerRunning())
        {
            cache.clear();
            stopTimer();
        }
    }

    void LevelWatcher::MeterCompBase::mouseDown (const juce::MouseEvent& e)
    {
        juce::WeakReference<MeterCompBase> safe (this);
        const auto event = e;

        juce::MessageManager::callAsync ([safe, event]
        {
            if (auto* meter = safe.get())
                meter->listeners.call ([meter, &event] (Listener& l) { l.meterClicked (meter, event); });
        });
    }
}
