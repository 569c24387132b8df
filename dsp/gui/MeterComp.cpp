#include "dsp/gui/MeterComp.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    namespace
    {
        constexpr int meterPopupHoverTimeoutMs = 2000;

        BaseLookAndFeel* baseLookAndFeel (juce::Component& c)
        {
            return dynamic_cast<BaseLookAndFeel*> (&c.getLookAndFeel());
        }
    }

    //==============================================================================
    std::unique_ptr<LevelWatcher::MeterComp> LevelWatcher::createMeterComp (juce::Colour background, double maxDb,
                                                                           double minDb, double minusInfinityDb)
    {
        auto meter = std::make_unique<MeterComp> (background, maxDb, minDb, minusInfinityDb, getNumChannels());
        meter->setLevelWatcher (this);
        meter->setWantsKeyboardFocus (false);
        return meter;
    }

    //==============================================================================
    LevelWatcher::MeterComp::MeterComp (juce::Colour background, double top, double spare, double bottom, int channels)
        : MeterCompBase (background, top, spare, bottom, channels),
          horizontalSlider (std::make_unique<GainSlider> (true, juce::String(), top, spare, bottom)),
          verticalSlider (std::make_unique<GainSlider> (false, juce::String(), top, spare, bottom))
    {
        for (auto* slider : { horizontalSlider.get(), verticalSlider.get() })
        {
            addChildComponent (*slider);
            slider->setWantsKeyboardFocus (false);
            slider->addListener (this);
            slider->setPopupDisplayEnabled (true, true, this, meterPopupHoverTimeoutMs);
        }

        horizontalSlider->setScrollWheelEnabled (false);
        verticalSlider->setScrollWheelEnabled (true);
        setWantsKeyboardFocus (false);
    }

    LevelWatcher::MeterComp::~MeterComp()
    {
        horizontalSlider->removeListener (this);
        verticalSlider->removeListener (this);
    }

    void LevelWatcher::MeterComp::setCaption (const juce::String& caption)
    {
        horizontalSlider->setName (caption);
        verticalSlider->setName (caption);
    }

    void LevelWatcher::MeterComp::setGainVisible (bool visible)
    {
        if (visible == gainVisible)
            return;

        gainVisible = visible;

        if (visible)
        {
            resized();
        }
        else
        {
            horizontalSlider->setVisible (false);
            verticalSlider->setVisible (false);
        }

        repaint();
    }

    void LevelWatcher::MeterComp::setGain (float db, bool notify)
    {
        const auto wanted = juce::roundToInt (db * 10.0f);

        if (wanted == juce::roundToInt (horizontalSlider->getGainDb() * 10.0f)
             && wanted == juce::roundToInt (verticalSlider->getGainDb() * 10.0f))
            return;

        horizontalSlider->setGainDb (db);
        verticalSlider->setGainDb (db);
        const auto value = horizontalSlider->getGainDb();

        if (notify)
        {
            juce::WeakReference<MeterCompBase> safe (this);

            juce::MessageManager::callAsync ([safe, value]
            {
                if (auto* meter = dynamic_cast<MeterComp*> (safe.get()))
                    meter->callListeners ([meter, value] (MeterCompBase::Listener& l) { l.gainChanged (meter, value); });
            });
        }
    }

    double LevelWatcher::MeterComp::getGain() const
    {
        return horizontalSlider != nullptr ? (double) horizontalSlider->getGainDb() : 0.0;
    }

    void LevelWatcher::MeterComp::setGainPopupDisplay (bool showOnDrag, bool showOnHover, juce::Component* parent,
                                                       int hoverTimeoutMs)
    {
        horizontalSlider->setPopupDisplayEnabled (showOnDrag, showOnHover, parent, hoverTimeoutMs);
        verticalSlider->setPopupDisplayEnabled (showOnDrag, showOnHover, parent, hoverTimeoutMs);
    }

    juce::String LevelWatcher::MeterComp::getTooltip()
    {
        return horizontalSlider->isVisible() ? horizontalSlider->getTextFromValue (horizontalSlider->getValue())
                                             : juce::String();
    }

    void LevelWatcher::MeterComp::resized()
    {
        if (! gainVisible)
            return;

        const bool horizontal = getHeight() < getWidth();
        horizontalSlider->setVisible (horizontal);
        verticalSlider->setVisible (! horizontal);
        (horizontal ? horizontalSlider : verticalSlider)->setBounds (getLocalBounds());
    }

    //==============================================================================
    void LevelWatcher::MeterComp::gainSliderValueChanged (GainSlider*, float db)
    {
        callListeners ([this, db] (MeterCompBase::Listener& l) { l.gainChanged (this, db); });
    }

    void LevelWatcher::MeterComp::gainSliderDragStarted (GainSlider*, float startDb)
    {
        callListeners ([this, startDb] (MeterCompBase::Listener& l) { l.gainDragStarted (this, startDb); });
    }

    void LevelWatcher::MeterComp::gainSliderDragEnded (GainSlider*, float startDb, float endDb)
    {
        callListeners ([this, startDb, endDb] (MeterCompBase::Listener& l) { l.gainDragEnded (this, startDb, endDb); });
    }

    //==============================================================================
    juce::Rectangle<int> LevelWatcher::MeterComp::getFramedArea() const
    {
        auto* lf = baseLookAndFeel (const_cast<MeterComp&> (*this));
        const auto hUnit = lf != nullptr ? juce::roundToInt (0.4 * lf->charWidth) : 0;
        const auto vUnit = lf != nullptr ? juce::roundToInt (0.3 * lf->lineHeight) : 0;

        auto area = getLocalBounds();
        int d = 0;

        if (gainVisible)
        {
            const bool horizontal = area.getWidth() > area.getHeight();
            auto& slider = horizontal ? *horizontalSlider : *verticalSlider;
            d = juce::roundToInt (slider.thumbSize (slider));

            // The bars span exactly the travel of the thumb's centre.
            if (horizontal)
                area = { area.getX() + d / 2, area.getY(), juce::jmax (0, area.getWidth() - 2 * (d / 2)), area.getHeight() };
            else
                area = { area.getX(), area.getY() + d / 2, area.getWidth(), juce::jmax (0, area.getHeight() - 2 * (d / 2)) };
        }

        if (area.getWidth() <= 0 || area.getHeight() <= 0)
            return area;

        if (area.getWidth() > area.getHeight())
        {
            if (d > 0)
            {
                const auto thickness = juce::jmax (0, juce::jmin (juce::jmax (d * numChannels, area.getHeight() - 2 * d),
                                                                  area.getHeight() - 2 * vUnit));
                area = area.withSizeKeepingCentre (area.getWidth(), thickness);
                area.setY (juce::jmax (area.getY(), 0));
            }
            else
            {
                area = area.reduced (0, vUnit);
            }
        }
        else
        {
            if (d > 0)
            {
                const auto thickness = juce::jmax (0, juce::jmin (juce::jmax (d * numChannels, area.getWidth() - 2 * d),
                                                                  area.getWidth()));
                area = area.withSizeKeepingCentre (thickness, area.getHeight());
            }
            else if (area.getWidth() > 2 * hUnit + 6)
            {
                area = area.reduced (hUnit, 0);
            }
        }

        return area;
    }

    juce::Rectangle<int> LevelWatcher::MeterComp::getBarArea() const
    {
        auto area = getFramedArea();
        return area.getWidth() > 2 && area.getHeight() > 2 ? area.reduced (1) : juce::Rectangle<int>();
    }

    void LevelWatcher::MeterComp::paint (juce::Graphics& g)
    {
        if (isOpaque())
            g.fillAll (getBackgroundColour());

        auto* lf = baseLookAndFeel (*this);
        auto area = getFramedArea();

        if (lf != nullptr && area.getWidth() > 2 && area.getHeight() > 2)
        {
            const bool horizontal = area.getWidth() > area.getHeight();
            g.setColour (lf->toolbarColour);
            g.fillRect (area);
            g.setColour (lf->outlineColour);
            g.fillRect (area.removeFromTop (1));
            g.fillRect (area.removeFromBottom (1));
            g.fillRect (area.removeFromLeft (1));
            g.fillRect (area.removeFromRight (1));

            if (numChannels > 0 && ! cache.empty() && ! area.isEmpty())
            {
                const auto span = horizontal ? area.getHeight() : area.getWidth();
                const auto gap = juce::roundToInt (0.2 * (double) (span / numChannels));
                const auto thickness = (span - gap * numChannels) / numChannels;

                if (thickness > 0)
                {
                    auto rest = area;
                    auto take = [&] (int amount)
                    {
                        return horizontal ? rest.removeFromTop (juce::jmin (amount, rest.getHeight()))
                                          : rest.removeFromLeft (juce::jmin (amount, rest.getWidth()));
                    };

                    take (gap / 2);

                    for (const auto& channel : cache)
                    {
                        const auto bar = take (thickness);
                        lf->drawLevelBar (g, bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(),
                                          channel.level, channel.clipped, false);
                        take (gap);
                    }
                }
            }
        }

        restartPollingFromPaint();
    }
}
