#include "ui/TabbedPagesButton.h"

#include "ui/BaseLookAndFeel.h"
#include "ui/TabbedPagesBar.h"

#include <cmath>

namespace cmn
{
    TabbedPagesButton::TabbedPagesButton (const juce::String& name, TabbedPagesBar& o)
        : juce::Button (name), owner (o)
    {
        setWantsKeyboardFocus (false);
    }

    TabbedPagesButton::~TabbedPagesButton() = default;

    int TabbedPagesButton::getIndex() const
    {
        return owner.indexOfTabButton (this);
    }

    juce::Rectangle<int> TabbedPagesButton::getActiveArea() const
    {
        return getLocalBounds();   // the kit's look-and-feel leaves no space around the image
    }

    juce::Rectangle<int> TabbedPagesButton::getTextArea() const
    {
        return getActiveArea();
    }

    int TabbedPagesButton::getBestTabLength (int depth)
    {
        const auto c = (int) std::ceil (getAppLookAndFeel().getFont().getStringWidthFloat (getButtonText().trim()));
        return juce::jlimit (2 * depth, 8 * depth, (6 * getTabIndent (depth) + 3 * c) / 2);
    }

    void TabbedPagesButton::createTabButtonShape (juce::Path& p, bool, bool)
    {
        const auto area = getActiveArea();
        const auto w = (float) area.getWidth(), h = (float) area.getHeight();
        const auto i = (float) getTabIndent (owner.isVertical() ? getWidth() : getHeight());
        p.clear();

        switch (owner.getOrientation())
        {
            case 1:  p.startNewSubPath (0, 0); p.lineTo (i, h); p.lineTo (w - i, h); p.lineTo (w, 0); p.lineTo (w + 4, -4); p.lineTo (-4, -4); break;
            case 2:  p.startNewSubPath (w, 0); p.lineTo (0, i); p.lineTo (0, h - i); p.lineTo (w, h); p.lineTo (w + 4, h + 4); p.lineTo (w + 4, -4); break;
            case 3:  p.startNewSubPath (0, 0); p.lineTo (w, i); p.lineTo (w, h - i); p.lineTo (0, h); p.lineTo (-4, h + 4); p.lineTo (-4, -4); break;
            default: p.startNewSubPath (0, h); p.lineTo (i, 0); p.lineTo (w - i, 0); p.lineTo (w, h); p.lineTo (w + 4, h + 4); p.lineTo (-4, h + 4); break;
        }

        p.closeSubPath();
    }

    bool TabbedPagesButton::hitTest (int x, int y)
    {
        const auto a = getActiveArea();

        if (owner.isVertical())
            return x >= 0 && x < getWidth() && y >= a.getY() + overlapPixels && y < a.getBottom() - overlapPixels;

        return y >= 0 && y < getHeight() && x >= a.getX() + overlapPixels && x < a.getRight() - overlapPixels;
    }

    void TabbedPagesButton::clicked (const juce::ModifierKeys& mods)
    {
        if (onClicked)
            onClicked (*this, mods);
        else
            handleDefaultClick (mods);
    }

    void TabbedPagesButton::handleDefaultClick (const juce::ModifierKeys& mods)
    {
        const auto index = getIndex();

        if (mods.isRightButtonDown())
            owner.popupMenuClickOnTab (index, getButtonText());
        else if (index != owner.getCurrentTabIndex())
            owner.setCurrentTabIndex (index, true);
        else
            owner.listeners.call ([] (TabbedPagesBar::Listener& l) { l.collapseRequested(); });
    }

    void TabbedPagesButton::paintButton (juce::Graphics& g, bool over, bool down)
    {
        auto& lf = getAppLookAndFeel();
        const auto area = getActiveArea();
        const auto front = isFrontTab();

        g.setColour (front ? lf.windowBackgroundColour : down ? lf.buttonDownColour : over ? lf.buttonOverColour : lf.toolbarColour);
        g.fillRect (area);

        if (front)
        {
            auto strip = area;

            if (! owner.isVertical())
            {
                g.setColour (lf.outlineColour);

                if (getIndex() > 0)
                {
                    g.fillRect (area.getX(), area.getY(), 1, area.getHeight());
                    strip.removeFromLeft (1);
                }

                g.fillRect (area.getRight() - 1, area.getY(), 1, area.getHeight());
                strip.removeFromRight (1);
            }

            juce::Rectangle<int> accent;

            switch (owner.getOrientation())
            {
                case 0:  accent = { strip.getX(), strip.getY() + 1, strip.getWidth(), juce::jmin (strip.getHeight(), 3) }; break;
                case 1:  accent = { strip.getX(), strip.getBottom() - 1 - juce::jmin (strip.getHeight(), 3), strip.getWidth(), juce::jmin (strip.getHeight(), 3) }; break;
                case 2:  accent = { strip.getRight() - juce::jmin (strip.getWidth(), 5), strip.getY(), juce::jmin (strip.getWidth(), 5), strip.getHeight() }; break;
                default: accent = { strip.getX(), strip.getY(), juce::jmin (strip.getWidth(), 5), strip.getHeight() }; break;
            }

            if (! accent.isEmpty())
            {
                g.setColour (lf.accentColour);
                g.fillRect (accent);
            }
        }

        drawTabButtonText (g, getTextArea(), over, down);
    }

    void TabbedPagesButton::drawTabButtonText (juce::Graphics& g, juce::Rectangle<int> area, bool over, bool down)
    {
        auto& lf = getAppLookAndFeel();
        auto font = lf.getFont();

        if (hasKeyboardFocus (false))
            font.setUnderline (true);

        const auto factor = ! isEnabled() ? 0.5f : (isFrontTab() || over || down) ? 1.0f : 0.6f;
        g.setColour (lf.textColour.withMultipliedAlpha (factor));
        g.setFont (font);

        const auto vertical = owner.isVertical();
        const auto length = vertical ? area.getHeight() : area.getWidth();
        const auto depth = vertical ? area.getWidth() : area.getHeight();
        const juce::Rectangle<int> box (0, 0, length, depth);

        juce::Graphics::ScopedSaveState save (g);

        if (owner.getOrientation() == 2)
            g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                                .translated ((float) area.getX(), (float) area.getBottom()));
        else if (owner.getOrientation() == 3)
            g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                                .translated ((float) area.getRight(), (float) area.getY()));
        else
            g.addTransform (juce::AffineTransform::translation ((float) area.getX(), (float) area.getY()));

        g.drawFittedText (getButtonText().trim(), box, juce::Justification::centred, juce::jmax (1, depth / 12), 0.0f);
    }
}
