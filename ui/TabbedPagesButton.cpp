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

    int TabbedPagesButton::getTabOverlap (int depth) const
    {
        if (auto* methods = dynamic_cast<juce::TabbedButtonBar::LookAndFeelMethods*> (&getLookAndFeel()))
            return methods->getTabButtonOverlap (depth);

        return 0;
    }

    int TabbedPagesButton::getSpaceAroundImage() const
    {
        if (auto* methods = dynamic_cast<juce::TabbedButtonBar::LookAndFeelMethods*> (&getLookAndFeel()))
            return methods->getTabButtonSpaceAroundImage();

        return 0;
    }

    juce::Rectangle<int> TabbedPagesButton::getActiveArea() const
    {
        auto r = getLocalBounds();
        const auto space = getSpaceAroundImage();

        // Every side but the one that faces the pages.
        switch (owner.getOrientation())
        {
            case 1:  r.removeFromBottom (space); r.removeFromLeft (space); r.removeFromRight (space); break;
            case 2:  r.removeFromTop (space); r.removeFromBottom (space); r.removeFromLeft (space); break;
            case 3:  r.removeFromTop (space); r.removeFromBottom (space); r.removeFromRight (space); break;
            default: r.removeFromTop (space); r.removeFromLeft (space); r.removeFromRight (space); break;
        }

        return r;
    }

    juce::Rectangle<int> TabbedPagesButton::getFullTextArea() const
    {
        auto area = getActiveArea();
        const auto vertical = owner.isVertical();
        const auto overlap = getTabOverlap (vertical ? area.getWidth() : area.getHeight());

        if (overlap > 0)
        {
            if (vertical)
                area = area.reduced (0, overlap);
            else
                area = area.reduced (overlap, 0);
        }

        return area;
    }

    void TabbedPagesButton::splitTextArea (juce::Rectangle<int>& text, juce::Rectangle<int>& extra) const
    {
        text = getFullTextArea();
        extra = {};

        if (extraComponent == nullptr)
            return;

        const bool after = extraComponentPlacement != 0;
        const int w = extraComponent->getWidth(), h = extraComponent->getHeight();

        switch (owner.getOrientation())
        {
            case 2:  extra = after ? text.removeFromTop (h) : text.removeFromBottom (h); break;
            case 3:  extra = after ? text.removeFromBottom (h) : text.removeFromTop (h); break;
            default: extra = after ? text.removeFromRight (w) : text.removeFromLeft (w); break;
        }
    }

    juce::Rectangle<int> TabbedPagesButton::getTextArea() const
    {
        juce::Rectangle<int> text, extra;
        splitTextArea (text, extra);
        return text;
    }

    juce::Rectangle<int> TabbedPagesButton::getExtraComponentArea() const
    {
        juce::Rectangle<int> text, extra;
        splitTextArea (text, extra);
        return extra;
    }

    void TabbedPagesButton::setExtraComponent (juce::Component* component, int placement)
    {
        extraComponent.reset (component);
        extraComponentPlacement = placement;

        if (extraComponent != nullptr)
            addAndMakeVisible (*extraComponent);

        owner.resized();
        resized();
    }

    void TabbedPagesButton::resized()
    {
        if (extraComponent == nullptr)
            return;

        const auto area = getExtraComponentArea();

        if (! area.isEmpty())
        {
            const juce::ScopedValueSetter<bool> busy (layingOutExtra, true);
            extraComponent->setBounds (area);
        }
    }

    void TabbedPagesButton::childBoundsChanged (juce::Component* child)
    {
        if (child != extraComponent.get() || layingOutExtra)
            return;

        owner.resized();
        resized();
    }

    int TabbedPagesButton::getBestTabLength (int depth)
    {
        const auto c = (int) std::ceil (getAppLookAndFeel().getFont().getStringWidthFloat (getButtonText().trim()));
        int best = (6 * getTabIndent (depth) + 3 * c) / 2;

        if (extraComponent != nullptr)
            best += owner.isVertical() ? extraComponent->getHeight() : extraComponent->getWidth();

        return juce::jlimit (2 * depth, 8 * depth, best);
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
