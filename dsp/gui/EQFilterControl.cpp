#include "dsp/gui/EQFilterControl.h"

#include "dsp/gui/PopupDisplayComponent.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        /** Below this the gain snaps to 0 dB. */
        constexpr float zeroSnapDb = 0.2f;
    }

    //==============================================================================
    MultiBandEQEditor::EQFilterControl::EQFilterControl (MultiBandEQEditor& e, int index)
        : editor (e), bandIndex (index)
    {
        if (bandIndex >= 0)
        {
            dotWidth = dotHeight = 10;
            q = editor.getBandQ (bandIndex);
            qSkew = qSkewFactor;
            minQ = minimumQ;
            maxQ = maximumQ;
            qPosition = std::pow (juce::jlimit (0.0f, 1.0f, (q - minQ) / (maxQ - minQ)), qSkew);
            const auto range = editor.getBandRange (bandIndex);
            lowFrequency = range.getStart();
            highFrequency = range.getEnd();
        }
        else
        {
            dotWidth = 16;
            dotHeight = 10;
        }

        dot.isGainDot = bandIndex < 0;
        addAndMakeVisible (dot);
        dot.setBounds (0, 0, dotWidth, dotHeight);

        // Clicks go to the point only; the wheel over the empty column reaches the editor.
        setInterceptsMouseClicks (false, true);
    }

    MultiBandEQEditor::EQFilterControl::~EQFilterControl() = default;

    void MultiBandEQEditor::EQFilterControl::resized()
    {
        positionDot();
    }

    void MultiBandEQEditor::EQFilterControl::positionDot()
    {
        float x = 0.0f, db = 0.0f;

        if (bandIndex < 0)
        {
            dotWidth = getWidth();
            db = editor.getEqualiser().getGainDb();
        }
        else
        {
            db = editor.getBandGainDb (bandIndex);
            x = editor.frequencyToX (editor.getBandFrequency (bandIndex)) - (float) getX() - (float) dotWidth / 2.0f;
        }

        const auto y = editor.gainDbToY (db) - (float) getY() - (float) dotHeight / 2.0f;
        dot.setBounds (juce::roundToInt (juce::jlimit (0.0f, (float) juce::jmax (0, getWidth()), x)),
                       juce::roundToInt (juce::jlimit (0.0f, (float) juce::jmax (0, getHeight()), y)),
                       dotWidth, dotHeight);
    }

    void MultiBandEQEditor::EQFilterControl::updateDotTooltip()
    {
        if (bandIndex < 0)
        {
            dot.setTooltip (juce::String (editor.getEqualiser().getGainDb(), 1) + "dB");
            return;
        }

        dot.setTooltip (juce::String (editor.getBandFrequency (bandIndex), 1) + "Hz, "
                        + juce::String (editor.getBandGainDb (bandIndex), 1) + "dB\r\n"
                        + MultiBandEQ::getTypeName (editor.getBandType (bandIndex), false) + ", "
                        + "Q = " + juce::String (editor.getBandQ (bandIndex), 2));
    }

    void MultiBandEQEditor::EQFilterControl::dotMoved()
    {
        const auto graph = editor.getGraphArea();
        const auto maxDb = editor.getMaxGainDb();
        const auto centreY = (float) getY() + (float) dot.getY() + (float) dot.getHeight() / 2.0f;
        const auto y = juce::jlimit (editor.gainDbToY (maxDb), editor.gainDbToY (-maxDb), centreY);

        auto db = 0.0f;

        if (graph.getHeight() > 0.0f && y >= graph.getY() && y <= graph.getBottom())
            db = maxDb - 2.0f * maxDb * (y - graph.getY()) / graph.getHeight();

        if (std::abs (db) < zeroSnapDb)
            db = 0.0f;

        juce::String text;

        if (bandIndex < 0)
        {
            text = juce::String (db, 1) + "dB";
            editor.getEqualiser().setGainDb (db);
            editor.updateBandTooltips (-1);
        }
        else
        {
            const auto left = editor.frequencyToX (lowFrequency), right = editor.frequencyToX (highFrequency);
            const auto centreX = (float) getX() + (float) dot.getX() + (float) dot.getWidth() / 2.0f;
            const auto f = editor.xToFrequency (juce::jlimit (juce::jmin (left, right), juce::jmax (left, right), centreX));
            text = juce::String (f, 1) + "Hz, " + juce::String (db, 1) + "dB";
            editor.setBandFrequencyAndGain (bandIndex, f, db);
        }

        if (auto* popup = editor.getPopup())
        {
            popup->setText (text);
            popup->repaint();
        }
    }

    void MultiBandEQEditor::EQFilterControl::adjustQ (float delta)
    {
        if (bandIndex < 0 || ! std::isfinite (delta))
            return;

        qPosition = juce::jlimit (0.0f, 1.0f, qPosition + 0.25f * delta);
        q = minQ + (maxQ - minQ) * std::pow (qPosition, 1.0f / qSkew);
        editor.setBandQ (bandIndex, q);
        q = editor.getBandQ (bandIndex);

        auto* popup = editor.getPopup();

        if (popup != nullptr && &popup->getOwner() == this)
            popup->startTimer (bubbleTimeoutMs);
        else
            (popup = &editor.showNewPopup (*this))->startTimer (bubbleTimeoutMs);

        popup->setVisible (true);
        popup->setText ("Q = " + juce::String (q, 2));
    }

    //==============================================================================
    MultiBandEQEditor::EQFilterControl::DraggableDot::DraggableDot (EQFilterControl& o)
        : owner (o)
    {
        colour = getAppLookAndFeel().accentColour;
        constrainer.setMinimumOnscreenAmounts (0xffffff, 0xffffff, 0xffffff, 0xffffff);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setWantsKeyboardFocus (false);
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::mouseEnter (const juce::MouseEvent&)
    {
        isHovered = true;
        repaint();

        if (! isGainDot)
            owner.getEditor().setSelectedBand (owner.getBandIndex());
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::mouseExit (const juce::MouseEvent&)
    {
        isHovered = false;
        repaint();

        if (! isGainDot)
            owner.getEditor().setSelectedBand (-1);
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::mouseDown (const juce::MouseEvent& e)
    {
        isDragging = true;
        repaint();
        dragger.startDraggingComponent (this, e);
        owner.getEditor().showNewPopup (owner);
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::mouseDrag (const juce::MouseEvent& e)
    {
        dragger.dragComponent (this, e, &constrainer);
        owner.dotMoved();
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::mouseUp (const juce::MouseEvent&)
    {
        isDragging = false;
        repaint();

        if (auto* popup = owner.getEditor().getPopup())
            popup->startTimer (bubbleTimeoutMs);
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::mouseWheelMove (const juce::MouseEvent&,
                                                                            const juce::MouseWheelDetails& wheel)
    {
        owner.adjustQ (wheel.deltaY);
    }

    void MultiBandEQEditor::EQFilterControl::DraggableDot::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        const auto w = (float) getWidth(), h = (float) getHeight();

        if (isGainDot)
        {
            g.setColour (isDragging ? lf.buttonDownColour : isHovered ? lf.buttonOverColour : lf.buttonColour);
            g.fillAll();
            g.setColour (lf.buttonOutlineColour.withAlpha ((juce::uint8) 0xcc));
            g.drawRect (getLocalBounds(), 1);
            return;
        }

        g.setColour (colour.darker (0.4f));
        g.fillEllipse (0.0f, 0.0f, w, h);
        g.setColour (isDragging ? colour.darker (0.4f) : isHovered ? colour.brighter (0.4f) : colour);
        g.fillEllipse (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f));
    }
}
