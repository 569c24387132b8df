#include "dsp/gui/MultiBandEQEditor.h"

#include "dsp/gui/EQFilterControl.h"
#include "dsp/gui/MultiBandEQPresets.h"
#include "dsp/gui/PopupDisplayComponent.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/CallOutDialog.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr juce::uint32 bandColours[] = { 0xff963d97, 0xffff2d55, 0xffff3b30, 0xffff9500, 0xffffcc00,
                                                 0xff4cd964, 0xff5ac8fa, 0xff34aadc, 0xff007aff, 0xff5856d6 };

        /** Selector items in list order: id, text. */
        constexpr int selectorIds[] = { 8, 3, 5, 6, 7, 1, 2, 4 };

        constexpr float minimumDb = -100.0f;
        constexpr const char* helpText = "Drag a control point to change params, scroll over a band to change its Q.";

        double toDb (double magnitude)
        {
            return magnitude > 0.0 ? juce::jmax ((double) minimumDb, 20.0 * std::log10 (magnitude)) : (double) minimumDb;
        }

        /** The line colour with its alpha replaced. */
        juce::Colour lineAt (const BaseLookAndFeel& lf, float alpha)
        {
            return lf.outlineColour.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
        }

        /** A frequency label: the number in its shortest form, then "Hz". */
        juce::String hertzLabel (double frequency)
        {
            if (frequency == std::floor (frequency) && std::abs (frequency) < 1.0e15)
                return juce::String ((juce::int64) frequency) + "Hz";

            return juce::String (frequency) + "Hz";
        }
    }

    //==============================================================================
    MultiBandEQEditor::MultiBandEQEditor (std::shared_ptr<MultiBandEQ> eq)
        : equaliser (std::move (eq))
    {
        jassert (equaliser != nullptr);
        auto& lf = getAppLookAndFeel();
        curveColour = lf.accentColour;

        toolbar.backgroundColourIndex = 1;
        toolbar.gradientBackground = true;
        toolbar.border = juce::BorderSize<int> (1);

        toolbar.addItem (new AppToolbar::Spacer (0.5f, false), {});
        resetButton = toolbar.addSvgButton ("Reset EQ", resetIconResource, 0.15f);
        toolbar.addBlankButton();
        presetsButton = toolbar.addSvgButton ("EQ Presets", presetsIconResource, 0.15f);
        toolbar.addItem (new AppToolbar::Spacer (0.0f, false), {});

        enableButton = new juce::TextButton ("Enable");
        enableButton->setButtonText ("Enable");
        enableButton->setSize (juce::roundToInt (1.5f * std::ceil (lf.font.getStringWidthFloat ("Enable"))),
                               juce::roundToInt (1.7f * (float) lf.lineHeight));
        enableButton->setClickingTogglesState (true);
        enableButton->setToggleState (equaliser->isActive(), juce::dontSendNotification);
        toolbar.addItem (enableButton, "Equalizer on/off");

        toolbar.addItem (new AppToolbar::Spacer (0.0f, false), {});

        for (int i = 0; i < 3; ++i)
            toolbar.addBlankButton();

        toolbar.addItem (new AppToolbar::Spacer (0.5f, false), {});

        for (auto* b : { resetButton, presetsButton, (juce::Button*) enableButton })
            b->addListener (this);

        addAndMakeVisible (toolbar);

        gainControl = std::make_unique<EQFilterControl> (*this, -1);
        gainControl->setSize (40, 60);
        addAndMakeVisible (*gainControl);

        rebuildBandControls (false);

        setSize (numBands * 80 + 3 * letterWidth() + 80, 400);
        addMouseListener (&childMoves, true);
        equaliser->addListener (this);
    }

    MultiBandEQEditor::~MultiBandEQEditor()
    {
        equaliser->removeListener (this);
        removeMouseListener (&childMoves);

        for (auto* b : { resetButton, presetsButton, (juce::Button*) enableButton })
            b->removeListener (this);

        popup.reset();
        typeSelectors.clear();
        bandControls.clear();
        gainControl.reset();
    }

    juce::Colour MultiBandEQEditor::getBandColour (int index)
    {
        constexpr int count = (int) std::size (bandColours);
        return juce::Colour (bandColours[((index % count) + count) % count]);
    }

    const int* MultiBandEQEditor::getTypeSelectorIds (int& count)
    {
        count = (int) std::size (selectorIds);
        return selectorIds;
    }

    int MultiBandEQEditor::letterWidth() const
    {
        return (int) std::ceil (getAppLookAndFeel().font.getStringWidthFloat ("W"));
    }

    //==============================================================================
    void MultiBandEQEditor::rebuildBandControls (bool relayout)
    {
        popup.reset();
        typeSelectors.clear();
        bandControls.clear();

        numBands = equaliser->getNumBands();
        minFrequency = equaliser->getMinFrequency();
        maxGainDb = equaliser->getMaxGainDb();

        for (int i = 0; i < numBands; ++i)
        {
            auto* selector = typeSelectors.add (new AppComboBox());

            for (const auto id : selectorIds)
                selector->addItem (MultiBandEQ::getTypeName (id, true), id);

            selector->setWantsKeyboardFocus (false);
            selector->setSelectedId (equaliser->getBandType (i), juce::dontSendNotification);
            addAndMakeVisible (selector);
            selector->addListener (this);

            auto* control = bandControls.add (new EQFilterControl (*this, i));
            control->getDot().colour = getBandColour (i);
            addAndMakeVisible (control);
            updateBandTooltips (i);
        }

        // The gain column and the bubble stay above the band columns.
        gainControl->toFront (false);
        clearCurves();

        if (relayout)
            resized();

        gainControl->positionDot();
        updateBandTooltips (-1);
    }

    void MultiBandEQEditor::clearCurves()
    {
        totalCurve.clear();
        selectedCurve.clear();
    }

    //==============================================================================
    void MultiBandEQEditor::resized()
    {
        auto& lf = getAppLookAndFeel();
        const auto w = (float) getWidth(), h = (float) getHeight();
        const auto W = (float) letterWidth();
        const auto F = lf.font.getHeight();

        const auto thickness = juce::jmax (0, toolbar.isVertical ? toolbar.getWidth() : toolbar.getHeight());
        toolbar.setBounds (0, 0, getWidth(), thickness);
        const auto top = juce::jmin (h, (float) thickness);

        const auto S = (float) juce::roundToInt (1.7f * (float) lf.lineHeight);
        graphArea.setY (top + juce::jmin (h - top, S));
        graphArea.setX (juce::jmin (w, 3.0f * W));
        graphArea.setWidth (w - graphArea.getX());

        const auto remaining = h - graphArea.getY();
        graphArea.setHeight (remaining - juce::jmin (remaining, 3.0f * F));

        const auto t = graphArea.getWidth() / (float) (equaliser->getNumBands() + 1);

        for (int i = 0; i < bandControls.size(); ++i)
        {
            const auto x = graphArea.getX() + (float) i * t;

            if (auto* selector = typeSelectors[i])
                selector->setBounds (juce::roundToInt (x), juce::roundToInt (top), juce::roundToInt (t), (int) S);

            bandControls[i]->setBounds (juce::roundToInt (x), juce::roundToInt (graphArea.getY()), juce::roundToInt (t),
                                        juce::roundToInt (graphArea.getHeight()));
        }

        const auto D = gainControl->getDotHeight();
        const auto gx = graphArea.getX() + (float) bandControls.size() * t;
        gainControl->setBounds (juce::roundToInt (gx + (t - (float) gainControl->getWidth()) / 2.0f),
                                juce::roundToInt (graphArea.getY()) - D / 2, gainControl->getWidth(),
                                juce::roundToInt (graphArea.getHeight()) + D);

        graphArea.setWidth (graphArea.getWidth() - t);

        for (auto* control : bandControls)
        {
            control->gridLines.clear();
            const auto low = control->getLowFrequency(), high = control->getHighFrequency();

            for (int k = 1; k <= 3; ++k)
            {
                const auto x = frequencyToX (low + (float) k * (high - low) / 4.0f);

                if (x >= (float) control->getRight())
                    break;

                if (x > (float) control->getX())
                    control->gridLines.push_back (x);
            }
        }

        clearCurves();
    }

    //==============================================================================
    float MultiBandEQEditor::frequencyToX (float frequency) const
    {
        for (int i = 0; i < bandControls.size(); ++i)
        {
            const auto& c = *bandControls[i];
            const auto low = c.getLowFrequency(), high = c.getHighFrequency();
            const bool last = i == bandControls.size() - 1;

            if (low <= frequency && (frequency < high || (last && frequency <= high)))
            {
                if (! (high > low) || ! (low > 0.0f))
                    return (float) c.getX();

                return (float) c.getX() + (float) c.getWidth() * std::log (frequency / low) / std::log (high / low);
            }
        }

        return 0.0f;
    }

    float MultiBandEQEditor::xToFrequency (float x) const
    {
        for (const auto* c : bandControls)
        {
            if ((float) c->getX() <= x && x <= (float) c->getRight())
            {
                const auto low = c->getLowFrequency(), high = c->getHighFrequency();

                if (c->getWidth() <= 0 || ! (low > 0.0f))
                    return low;

                return low * std::pow (high / low, (x - (float) c->getX()) / (float) c->getWidth());
            }
        }

        return 0.0f;
    }

    float MultiBandEQEditor::gainDbToY (float db) const
    {
        return graphArea.getY() + graphArea.getHeight() / 2.0f - graphArea.getHeight() * db / (2.0f * maxGainDb);
    }

    juce::Range<float> MultiBandEQEditor::getBandRange (int index) const
    {
        const auto r = equaliser->getBandRange (index);
        return { (float) r.getStart(), (float) juce::jmax (r.getStart(), r.getEnd()) };
    }

    double MultiBandEQEditor::getTotalResponseDb (double frequency) const
    {
        double product = 1.0;
        const auto count = juce::jmin (numBands, equaliser->getNumBands());

        for (int i = 0; i < count; ++i)
            product *= equaliser->getBandMagnitude (i, frequency);

        return std::isfinite (product) ? toDb (product) : (double) minimumDb;
    }

    double MultiBandEQEditor::getSelectedResponseDb (double frequency) const
    {
        if (! juce::isPositiveAndBelow (selectedBand, juce::jmin (numBands, equaliser->getNumBands())))
            return minimumDb;

        const auto m = equaliser->getBandDisplayMagnitude (selectedBand, frequency);
        return std::isfinite (m) ? toDb (m) : (double) minimumDb;
    }

    void MultiBandEQEditor::buildCurve (juce::Path& path, bool selected) const
    {
        const auto response = [this, selected] (double f)
        {
            return (float) (selected ? getSelectedResponseDb (f) : getTotalResponseDb (f));
        };

        path.clear();
        path.startNewSubPath (graphArea.getX(), gainDbToY (response (minFrequency)));

        for (auto x = graphArea.getX() + 1.0f; x < graphArea.getRight(); x += 1.0f)
            path.lineTo (x, gainDbToY (response (xToFrequency (x))));
    }

    //==============================================================================
    void MultiBandEQEditor::setSelectedBand (int index)
    {
        if (index != selectedBand)
        {
            selectedCurve.clear();
            repaint();
        }

        selectedBand = index;
    }

    void MultiBandEQEditor::setBandFrequencyAndGain (int index, float frequency, float gainDb)
    {
        equaliser->setBandFrequencyAndGain (index, frequency, gainDb);
        updateBandTooltips (index);
        clearCurves();
        repaint();
    }

    void MultiBandEQEditor::setBandQ (int index, float q)
    {
        equaliser->setBandQ (index, q);
        updateBandTooltips (index);
        clearCurves();
        repaint();
    }

    void MultiBandEQEditor::updateBandTooltips (int index)
    {
        if (index < 0)
        {
            gainControl->updateDotTooltip();
            return;
        }

        if (auto* selector = typeSelectors[index])
        {
            const auto range = getBandRange (index);
            const auto typeName = MultiBandEQ::getTypeName (getBandType (index), false);
            auto text = juce::String (range.getStart(), 1) + "-" + juce::String (range.getEnd(), 1) + " Hz, \r\n";

            if (typeName.isNotEmpty())
                text << typeName << ", ";

            text << "Q = " << juce::String (getBandQ (index), 2);
            selector->setTooltip (text);
        }

        if (auto* control = bandControls[index])
            control->updateDotTooltip();
    }

    //==============================================================================
    MultiBandEQEditor::PopupDisplayComponent& MultiBandEQEditor::showNewPopup (EQFilterControl& owner)
    {
        popup.reset();
        popup = std::make_unique<PopupDisplayComponent> (owner);
        addAndMakeVisible (*popup);
        return *popup;
    }

    void MultiBandEQEditor::deletePopup()
    {
        popup.reset();
    }

    //==============================================================================
    void MultiBandEQEditor::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        const auto F = lf.font.getHeight();
        const auto S = (float) juce::roundToInt (1.7f * (float) lf.lineHeight);
        const auto& gc = *gainControl;
        const auto D = (float) gc.getDotHeight();
        const auto gx = graphArea.getX(), gy = graphArea.getY(), gw = graphArea.getWidth(), gh = graphArea.getHeight();

        g.fillAll (lf.editorBackgroundColour);

        // The gain column's caption.
        g.setFont (lf.font);
        g.setColour (lf.textColour);
        g.drawText ("EQ Gain", juce::Rectangle<float> (graphArea.getRight(), (float) toolbar.getBottom(),
                                                      (float) getWidth() - graphArea.getRight(),
                                                      gy - (float) toolbar.getBottom()),
                    juce::Justification::centred, false);

        // Horizontal grid; the middle line is 0 dB.
        for (int i = 1; i <= gainDivisions; ++i)
        {
            const auto y = gy + (float) i * gh / (float) (gainDivisions + 1);

            if (i == gainDivisions / 2 + 1)
            {
                g.setColour (lf.outlineColour);
                g.fillRect (gx - 10.0f, y, gw + 10.0f, 2.0f);
                g.fillRect ((float) gc.getX() - 6.0f, y, (float) gc.getWidth() + 12.0f, 2.0f);
            }
            else
            {
                g.setColour (lineAt (lf, (i % 2) != 0 ? 0.5f : 0.75f));
                g.fillRect (gx, y, gw, 1.0f);
                g.fillRect ((float) gc.getX() - 6.0f, y, (float) gc.getWidth() + 12.0f, 1.0f);
            }
        }

        // The ends of the gain scale.
        const auto G = (float) gc.getY() + D / 2.0f;
        const auto L = (float) gc.getHeight() - D;
        g.setColour (lineAt (lf, 0.5f));
        g.fillRect ((float) gc.getX() - 6.0f, G, (float) gc.getWidth() + 12.0f, 1.0f);
        g.fillRect ((float) gc.getX() - 6.0f, G + L, (float) gc.getWidth() + 12.0f, 1.0f);

        for (int i = 0; i < bandControls.size(); ++i)
        {
            const auto& c = *bandControls[i];
            g.setColour (getBandColour (i));
            g.fillRect ((float) c.getX(), gy + gh - 2.0f, (float) c.getWidth(), 3.0f);
        }

        if (! bandControls.isEmpty())
        {
            g.setFont (lf.font);
            const auto H = 1.2f * F;

            for (const auto* c : bandControls)
            {
                const auto cx = (float) c->getX(), cw = (float) c->getWidth();
                g.setColour (lf.outlineColour);
                g.fillRect (cx, gy, 1.0f, gh + 10.0f);
                g.setColour (lf.textColour);
                g.drawText (hertzLabel (c->getLowFrequency()), juce::Rectangle<float> (cx - cw / 2.0f, gy + gh + 10.0f, cw, H),
                            juce::Justification::centred, false);

                for (size_t k = 0; k < c->gridLines.size(); ++k)
                {
                    g.setColour (lineAt (lf, (k % 2) == 0 ? 0.25f : 0.5f));
                    g.fillRect (c->gridLines[k], gy, 1.0f, gh);
                }
            }
        }

        g.setColour (lf.outlineColour);
        g.fillRect ((float) gc.getX() + (float) gc.getWidth() / 2.0f, G, 2.0f, L);

        if (! bandControls.isEmpty())
        {
            const auto& last = *bandControls.getLast();
            const auto x = (float) last.getX(), w = (float) last.getWidth();
            g.setColour (lf.outlineColour);
            g.fillRect (x + w - 1.0f, gy, 1.0f, gh + 10.0f);
            g.setColour (lf.textColour);
            g.drawText (hertzLabel (last.getHighFrequency()), juce::Rectangle<float> (x + w - w / 2.0f, gy + gh + 10.0f, w, 1.2f * F),
                        juce::Justification::centred, false);
        }

        // The help line.
        const auto R = juce::jmin ((float) getHeight() - (float) toolbar.getBottom(), 1.2f * F);
        g.setColour (lf.outlineColour);
        g.drawText (helpText, juce::Rectangle<float> (gx, (float) getHeight() - R, gw, R), juce::Justification::centred, false);

        // The scale labels in the left margin, never below the help line.
        const auto labelBottom = (float) getHeight() - R;
        const auto maxLabel = juce::String (juce::roundToInt (maxGainDb)) + "dB";
        const auto row = [&] (float y)
        {
            const auto top = juce::jmin (y, labelBottom);
            return juce::Rectangle<float> (0.0f, top, gx, juce::jmax (0.0f, juce::jmin (S, labelBottom - top)));
        };

        g.setColour (lf.textColour);
        g.drawText (maxLabel, row (gy), juce::Justification::centredTop, false);
        g.drawText ("0dB", row (gy + gh / 2.0f - S / 2.0f), juce::Justification::centred, false);
        g.drawText ("-" + maxLabel, row (gy + gh - S), juce::Justification::centredBottom, false);

        // The curves, inside the graph.
        g.reduceClipRegion (graphArea.toNearestInt());

        if (juce::isPositiveAndBelow (selectedBand, bandControls.size()))
        {
            if (selectedCurve.isEmpty())
                buildCurve (selectedCurve, true);

            g.setColour (getBandColour (selectedBand).withAlpha ((juce::uint8) 0x80));
            g.strokePath (selectedCurve, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        if (totalCurve.isEmpty())
            buildCurve (totalCurve, false);

        g.setColour (curveColour);
        g.strokePath (totalCurve, juce::PathStrokeType (3.0f));
    }

    //==============================================================================
    void MultiBandEQEditor::mouseMove (const juce::MouseEvent& e)
    {
        const auto p = e.getEventRelativeTo (this).position;

        if (graphArea.contains (p))
        {
            const auto f = xToFrequency (p.x);
            setTooltip (juce::String (f, 1) + "Hz, " + juce::String (getTotalResponseDb (f), 1) + "dB");
        }
        else
        {
            setTooltip ({});
        }
    }

    void MultiBandEQEditor::ChildMoveForwarder::mouseMove (const juce::MouseEvent& e)
    {
        if (e.eventComponent != &editor)
            editor.mouseMove (e);
    }

    void MultiBandEQEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        const auto p = e.getEventRelativeTo (this).position;

        if (! graphArea.contains (p))
            return;

        for (auto* control : bandControls)
        {
            if (control->getBounds().toFloat().contains (p))
            {
                control->adjustQ (wheel.deltaY);
                return;
            }
        }
    }

    //==============================================================================
    void MultiBandEQEditor::bandsRebuilt (MultiBandEQ* eq)
    {
        if (eq != equaliser.get())
            return;

        // A loaded state may have switched the equaliser off or on.
        enableButton->setToggleState (equaliser->isActive(), juce::dontSendNotification);
        rebuildBandControls (true);
        repaint();
    }

    void MultiBandEQEditor::parametersChanged (MultiBandEQ* eq)
    {
        if (eq != equaliser.get())
            return;

        for (auto* control : bandControls)
        {
            control->positionDot();
            updateBandTooltips (control->getBandIndex());
        }

        gainControl->positionDot();
        gainControl->updateDotTooltip();
    }

    void MultiBandEQEditor::buttonClicked (juce::Button* b)
    {
        if (b == enableButton)
        {
            equaliser->setActive (enableButton->getToggleState());
        }
        else if (b == resetButton)
        {
            equaliser->setBandLayout (1, 0, true);
        }
        else if (b == presetsButton)
        {
            auto* panel = new MultiBandEQPresets (equaliser);
            panel->initialise();
            CallOutDialog::launchAsync ({}, panel, presetsButton->getScreenBounds(), nullptr);
        }
    }

    void MultiBandEQEditor::comboBoxChanged (juce::ComboBox* box)
    {
        const auto index = typeSelectors.indexOf (dynamic_cast<AppComboBox*> (box));

        if (index < 0 || index >= equaliser->getNumBands())
            return;

        equaliser->setBandType (index, box->getSelectedId());
        updateBandTooltips (index);
        clearCurves();
        repaint();
    }
}
