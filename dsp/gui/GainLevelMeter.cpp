#include "dsp/gui/GainLevelMeter.h"

#include "app/BinResManager.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr int faderPopupHoverTimeoutMs = 2000;
        constexpr int barImageId = 16;
        constexpr int thumbImageIds[] = { 9, 10, 11 };

        /** The pictures every gain meter shares, loaded by the first meter and released with the last. */
        struct SharedImages
        {
            int users = 0;
            juce::Image bar;
            juce::Image thumbs[3];
        };

        SharedImages& sharedImages()
        {
            static SharedImages images;
            return images;
        }
    }

    //==============================================================================
    GainLevelMeter::VolumeSlider::VolumeSlider (GainLevelMeter& owner)
        : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), meter (owner)
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setPopupDisplayEnabled (true, true, meter.getParentComponent(), faderPopupHoverTimeoutMs);
        setScrollWheelEnabled (true);

        const auto clampTo = [] (double start, double end, double v) { return juce::jlimit (start, end, v); };
        setNormalisableRange ({ 0.0, (double) meter.dbToFactor (meter.getMaxDb()), clampTo, clampTo, clampTo });

        // The thumb's centre travels exactly the length of the scale.
        BaseLookAndFeel::setSliderLayoutFunction (*this, [this]
        {
            juce::Slider::SliderLayout layout;
            const auto half = juce::roundToInt (meter.getThumbHeight() / 2.0f);
            layout.sliderBounds = { 0, half, getWidth(), juce::jmax (0, getHeight() - 2 * half) };
            return layout;
        });

        setValue (1.0, juce::dontSendNotification);

        onValueChange = [this]
        {
            const auto db = meter.getFaderDb();
            meter.callListeners ([this, db] (MeterCompBase::Listener& l) { l.gainChanged (&meter, db); });
        };

        onDragStart = [this]
        {
            dragStartDb = meter.getFaderDb();
            meter.callListeners ([this] (MeterCompBase::Listener& l) { l.gainDragStarted (&meter, dragStartDb); });
        };

        onDragEnd = [this]
        {
            const auto db = meter.getFaderDb();
            meter.callListeners ([this, db] (MeterCompBase::Listener& l) { l.gainDragEnded (&meter, dragStartDb, db); });
        };
    }

    void GainLevelMeter::VolumeSlider::mouseDoubleClick (const juce::MouseEvent&)
    {
        meter.setGain (0.0f, true);
    }

    void GainLevelMeter::VolumeSlider::paint (juce::Graphics& g)
    {
        meter.drawThumb (g, getThumbBounds(), isMouseOver (true), getThumbBeingDragged() >= 0, hasKeyboardFocus (true));
    }

    juce::String GainLevelMeter::VolumeSlider::getTextFromValue (double value)
    {
        const auto db = meter.factorToDb ((float) value);

        if (std::abs (db) < 0.1)
            return "0 dB";

        if (db <= meter.getMinusInfinityDb())
            return "-inf";

        return (db >= 0.0 ? "+" : "") + juce::String (db, 1) + " dB";
    }

    double GainLevelMeter::VolumeSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
    {
        auto db = (float) (std::round (meter.factorToDb (attemptedValue) * 10.0) / 10.0);

        if (db >= -0.15f && db <= 0.15f)
            db = 0.0f;

        return meter.dbToFactor (db);
    }

    juce::Rectangle<float> GainLevelMeter::VolumeSlider::getThumbBounds()
    {
        const bool horizontal = ! isVertical();
        const auto position = (float) getPositionOfValue (getValue());
        return meter.getThumbBounds (getLocalBounds().toFloat(), position, horizontal);
    }

    //==============================================================================
    void GainLevelMeter::LevelWatcherComp::paint (juce::Graphics& g)
    {
        meter.paintBars (g, getWidth(), getHeight());
    }

    //==============================================================================
    GainLevelMeter::GainLevelMeter (int channels, double top, double spare, double bottom)
        : MeterCompBase (juce::Colours::transparentBlack, top, spare, bottom, channels),
          barComponent (std::make_unique<LevelWatcherComp> (*this))
    {
        auto& images = sharedImages();

        if (images.users++ == 0)
        {
            images.bar = BinResManager::loadImage (barImageId);

            for (int i = 0; i < 3; ++i)
                images.thumbs[i] = BinResManager::loadImage (thumbImageIds[i]);
        }

        addChildComponent (*barComponent);
        barComponent->setInterceptsMouseClicks (false, false);
        updateFonts();
    }

    GainLevelMeter::~GainLevelMeter()
    {
        auto& images = sharedImages();

        if (--images.users == 0)
        {
            images.bar = {};

            for (auto& thumb : images.thumbs)
                thumb = {};
        }

        barComponent.reset();
        volumeSlider.reset();
    }

    BaseLookAndFeel* GainLevelMeter::getBaseLookAndFeel()
    {
        return dynamic_cast<BaseLookAndFeel*> (&getLookAndFeel());
    }

    double GainLevelMeter::factorToDb (double factor) const
    {
        return factor > 0.0 ? 20.0 * std::log (factor) + maxDb : minusInfinityDb;
    }

    float GainLevelMeter::getFaderDb() const
    {
        if (volumeSlider == nullptr)
            return 0.0f;

        return (float) (std::round (factorToDb (volumeSlider->getValue()) * 1.0e4) / 1.0e4);
    }

    float GainLevelMeter::dbToFactor (double db) const
    {
        return db > minusInfinityDb ? (float) std::exp ((db - maxDb) * 0.05) : 0.0f;
    }

    void GainLevelMeter::updateFonts()
    {
        auto* lf = getBaseLookAndFeel();
        const auto font = lf != nullptr ? lf->getFont() : juce::Font (BaseLookAndFeel::defaultFontHeight);
        labelFont = font.withHeight (font.getHeight() * 0.75f);
        labelWidth = (int) std::ceil (labelFont.getStringWidthFloat ("+000"));
        labelHeight = font.getHeight() + 0.5f;
    }

    void GainLevelMeter::lookAndFeelChanged()
    {
        updateFonts();
        resized();
    }

    //==============================================================================
    void GainLevelMeter::createFader()
    {
        if (volumeSlider != nullptr && volumeSlider->isVertical())
            return;

        volumeSlider = std::make_unique<VolumeSlider> (*this);
        addChildComponent (*volumeSlider);
    }

    void GainLevelMeter::repaintMeter()
    {
        barComponent->repaint();
    }

    void GainLevelMeter::setGainVisible (bool visible)
    {
        if (visible == gainVisible)
            return;

        gainVisible = visible;

        if (visible)
            resized();
        else if (volumeSlider != nullptr)
            volumeSlider->setVisible (false);

        repaint();
    }

    void GainLevelMeter::setGain (float db, bool notify)
    {
        createFader();

        if (juce::roundToInt (db * 10.0f) == juce::roundToInt (factorToDb (volumeSlider->getValue()) * 10.0))
            return;

        volumeSlider->setValue (dbToFactor (db), juce::dontSendNotification);

        if (notify)
        {
            juce::WeakReference<MeterCompBase> safe (this);

            juce::MessageManager::callAsync ([safe]
            {
                if (auto* meter = dynamic_cast<GainLevelMeter*> (safe.get()))
                {
                    const auto value = (float) meter->getGain();
                    meter->callListeners ([meter, value] (MeterCompBase::Listener& l) { l.gainChanged (meter, value); });
                }
            });
        }
    }

    double GainLevelMeter::getGain() const
    {
        return (double) getFaderDb();
    }

    void GainLevelMeter::setGainPopupDisplay (bool showOnDrag, bool showOnHover, juce::Component* parent, int hoverTimeoutMs)
    {
        createFader();
        volumeSlider->setPopupDisplayEnabled (showOnDrag, showOnHover, parent, hoverTimeoutMs);
    }

    //==============================================================================
    float GainLevelMeter::getThumbWidth() const
    {
        if (volumeSlider == nullptr)
            return 0.0f;

        return volumeSlider->isVertical() ? 0.3f * (float) getWidth() : 2.0f * getThumbHeight();
    }

    float GainLevelMeter::getThumbHeight() const
    {
        if (volumeSlider == nullptr)
            return 0.0f;

        return volumeSlider->isVertical() ? 2.0f * getThumbWidth() : 0.18f * (float) getHeight();
    }

    juce::Rectangle<float> GainLevelMeter::getThumbBounds (juce::Rectangle<float> track, float position, bool horizontal)
    {
        const auto tw = getThumbWidth(), th = getThumbHeight();

        if (horizontal)
            return { position - tw / 2.0f, track.getY() + thumbOffset, tw, th };

        return { track.getX() + thumbOffset, position - th / 2.0f, tw, th };
    }

    void GainLevelMeter::drawThumb (juce::Graphics& g, juce::Rectangle<float> area, bool mouseOver, bool dragging, bool focused)
    {
        const auto& images = sharedImages();
        const auto& image = images.thumbs[area.getWidth() <= 20.0f ? 0 : area.getWidth() <= 40.0f ? 1 : 2];

        if (image.isValid())
        {
            g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
            return;
        }

        auto* lf = getBaseLookAndFeel();

        if (lf == nullptr)
            return;

        g.setColour (dragging ? lf->buttonDownColour : mouseOver ? lf->buttonOverColour : lf->buttonColour.withAlpha ((juce::uint8) 0x99));
        g.fillRect (area);
        const auto outline = focused ? lf->accentColour.withAlpha ((juce::uint8) 0x80) : lf->buttonOutlineColour.withAlpha ((juce::uint8) 0xcc);
        g.setColour (outline);
        g.drawRect (area.toNearestInt(), 1);
        g.fillRect (area.getX(), area.getY() + area.getHeight() / 2.0f - 0.5f, area.getWidth(), 1.0f);
    }

    //==============================================================================
    juce::Array<double> GainLevelMeter::computeMarks (double top, double bottom, double spacing, double length)
    {
        const auto pos = [=] (double db) { return db > bottom ? length * std::exp ((db - top) * 0.05) : 0.0; };
        juce::Array<double> marks { 6.0, 0.0 };

        if (pos (3) - pos (0) > spacing && pos (6) - pos (3) > spacing)
            marks.insert (1, 3.0);

        if (pos (0) - pos (-100) <= spacing)
            return marks;

        marks.add (-100.0);

        if (pos (-6) - pos (-100) > spacing && pos (0) - pos (-6) >= spacing)
        {
            marks.insert (marks.size() - 1, -6.0);

            for (const auto db : { -12.0, -24.0, -48.0 })
            {
                if (! (pos (db) - pos (-100) > spacing))
                    break;

                marks.insert (marks.size() - 1, db);
            }
        }
        else if (pos (-12) - pos (-100) > spacing && pos (0) - pos (-12) >= spacing)
        {
            marks.insert (marks.size() - 1, -12.0);
        }

        return marks;
    }

    juce::String GainLevelMeter::markText (double db, double bottom)
    {
        if (db <= bottom)
            return "-inf";

        const auto rounded = juce::roundToInt (db);
        return (rounded >= 0 ? "+" : "") + juce::String (rounded);
    }

    void GainLevelMeter::resized()
    {
        const auto w = getWidth(), h = getHeight();

        if (w <= 0 || h <= 0)
            return;

        auto* lf = getBaseLookAndFeel();
        const auto vUnit = lf != nullptr ? lf->lineHeight : 0;
        const auto hUnit = lf != nullptr ? lf->charWidth : 0;
        const auto minimumHeight = juce::roundToInt (1.7 * vUnit);

        if (h < minimumHeight)
        {
            if (volumeSlider != nullptr)
                volumeSlider->setVisible (false);

            barComponent->setVisible (false);
            return;
        }

        createFader();
        const auto tw = getThumbWidth(), th = getThumbHeight();

        auto rest = getLocalBounds();
        scaleArea = rest.removeFromLeft (juce::jmin (labelWidth, rest.getWidth()));
        sliderArea = rest.removeFromLeft (juce::jmin (juce::roundToInt (0.8f * tw), rest.getWidth()));
        barArea = rest.removeFromLeft (juce::jmin (juce::roundToInt (1.75 * hUnit), rest.getWidth()));
        marks.clear();

        const bool shown = h > minimumHeight && gainVisible;

        if (shown)
        {
            thumbOffset = (float) (sliderArea.getX() + (sliderArea.getWidth() - juce::roundToInt (tw)) / 2) - tw / 2.0f;
            sliderArea = sliderArea.withSizeKeepingCentre (w, sliderArea.getHeight());
            volumeSlider->setBounds (0, sliderArea.getY(), juce::jmax (0, sliderArea.getRight()), sliderArea.getHeight());
            volumeSlider->setVisible (true);
            volumeSlider->toFront (false);
        }
        else
        {
            sliderArea = {};
            volumeSlider->setVisible (false);
            volumeSlider->toBack();
        }

        const auto half = juce::roundToInt (th / 2.0f);
        scaleArea = { scaleArea.getX(), scaleArea.getY() + half, scaleArea.getWidth(), juce::jmax (0, scaleArea.getHeight() - 2 * half) };
        barArea = { barArea.getX(), scaleArea.getY(), barArea.getWidth(), scaleArea.getHeight() };

        barComponent->setBounds (barArea);
        barComponent->setVisible (true);

        if (! scaleArea.isEmpty())
            marks = computeMarks (maxDb, minusInfinityDb, labelHeight, scaleArea.getHeight());
    }

    void GainLevelMeter::paint (juce::Graphics& g)
    {
        if (isOpaque())
            g.fillAll (getBackgroundColour());

        auto* lf = getBaseLookAndFeel();

        if (lf == nullptr || marks.isEmpty() || (scaleArea.isEmpty() && sliderArea.isEmpty()))
            return;

        g.setFont (labelFont);
        const auto& scale = scaleArea.isEmpty() ? sliderArea : scaleArea;
        const auto bottom = (float) scale.getBottom(), length = (float) scale.getHeight();
        const auto tw = getThumbWidth();
        const auto trackX = sliderArea.getX() + sliderArea.getWidth() / 2 - juce::roundToInt (tw / 2.0f);
        const auto tickLength = juce::roundToInt (1.25f * tw);
        const auto tickX = trackX - tickLength / 2;

        const auto tickColour = lf->outlineColour.withAlpha ((juce::uint8) 0x80);
        const auto lighten = [] (juce::uint8 c) { return (juce::uint8) (255 - (int) ((255 - c) * 0.5714286f)); };
        const auto zeroTickColour = juce::Colour (lighten (tickColour.getRed()), lighten (tickColour.getGreen()),
                                                  lighten (tickColour.getBlue()), tickColour.getAlpha());

        for (const auto db : marks)
        {
            const auto y = bottom - length * dbToFactor (db);

            if (! scaleArea.isEmpty())
            {
                g.setColour (lf->textColour.withAlpha ((juce::uint8) 0x80));
                g.drawText (markText (db, minusInfinityDb),
                            juce::Rectangle<float> ((float) scaleArea.getX(), y - labelHeight / 2.0f,
                                                    (float) scaleArea.getWidth(), labelHeight).toNearestInt(),
                            juce::Justification::centredLeft, true);
            }

            g.setColour (db == 0.0 ? zeroTickColour : tickColour);
            g.fillRect ((float) tickX, y, (float) tickLength, 1.0f);
        }

        g.setColour (tickColour);
        g.fillRect (trackX, barArea.getY(), 1, barArea.getHeight());
        g.setColour (juce::Colours::black);
        g.fillRect (trackX - 1, barArea.getY(), 1, barArea.getHeight());
    }

    void GainLevelMeter::paintBars (juce::Graphics& g, int width, int height)
    {
        if (width <= 0 || height <= 0)
            return;

        g.fillAll (getBackgroundColour());

        if (auto* lf = getBaseLookAndFeel())
        {
            auto area = juce::Rectangle<float> ((float) width, (float) height);
            const auto frame = juce::jmin ((float) width / 10.0f, 1.0f);
            g.setColour (lf->outlineColour);
            g.fillRect (area.removeFromTop (frame));
            g.fillRect (area.removeFromBottom (frame));
            g.fillRect (area.removeFromLeft (frame));
            g.fillRect (area.removeFromRight (frame));

            if (numChannels > 0 && ! cache.empty() && area.getWidth() > 0.0f && area.getHeight() > 0.0f)
            {
                const auto w = area.getWidth();
                const auto gap = (w / (float) numChannels) * 0.2f;
                const auto barWidth = (w - (float) numChannels * gap) / (float) numChannels;

                if (barWidth > 0.0f)
                {
                    area.removeFromLeft (juce::jmin (area.getWidth(), gap / 2.0f));

                    for (const auto& channel : cache)
                    {
                        drawBar (g, area.removeFromLeft (juce::jmin (area.getWidth(), barWidth)), channel);
                        area.removeFromLeft (juce::jmin (area.getWidth(), gap));
                    }
                }
            }
        }

        restartPollingFromPaint();
    }

    void GainLevelMeter::drawBar (juce::Graphics& g, juce::Rectangle<float> bar, const ChannelLevel& channel)
    {
        const auto lit = channel.level < 0.005 ? 0.0f
                                               : (float) juce::jlimit (0.0, 1.0, std::exp (std::log (channel.level) / 1.2));
        const auto x = bar.getX(), y = bar.getY(), w = bar.getWidth(), h = bar.getHeight();

        if (w <= 0.0f || h <= 0.0f)
            return;

        auto* lf = getBaseLookAndFeel();
        const auto meterColour = lf != nullptr ? lf->progressColour : juce::Colour (0xff06b025);

        if (w > h)
        {
            g.setColour (meterColour);
            g.fillRect (x, y, w * lit, h);

            if (channel.clipped)
            {
                g.setColour (juce::Colour (0xffff0000));
                g.fillRect (x + w - 3.0f, y, 3.0f, h);
            }

            return;
        }

        if (lit > 0.0f)
        {
            const juce::Rectangle<float> litArea (x, y + h - h * lit, w, h * lit);
            const auto& image = sharedImages().bar;

            if (image.isValid())
            {
                const auto rows = juce::roundToInt (lit * (float) image.getHeight());

                if (rows > 0)
                    g.drawImage (image.getClippedImage ({ 0, image.getHeight() - rows, image.getWidth(), rows }),
                                 litArea, juce::RectanglePlacement::stretchToFit);
            }
            else
            {
                g.setColour (meterColour);
                g.fillRect (litArea);
            }
        }

        if (channel.clipped)
        {
            g.setColour (juce::Colour (0xffff0000));
            g.fillRect (x, y, w, 3.0f);
        }
    }
}
