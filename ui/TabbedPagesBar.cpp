#include "ui/TabbedPagesBar.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    /** Covers the bar behind the selected tab, draws the line along the page edge, and opens the
        overflow menu. */
    class TabbedPagesBar::BehindFrontTabComp : public juce::Component,
                                               public juce::Button::Listener
    {
    public:
        explicit BehindFrontTabComp (TabbedPagesBar& b) : bar (b)    { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics& g) override
        {
            g.setColour (getAppLookAndFeel().outlineColour);

            switch (bar.getOrientation())
            {
                case 0:  g.fillRect (0, getHeight() - 1, getWidth(), 1); break;
                case 1:  g.fillRect (0, 0, getWidth(), 1); break;
                case 2:  g.fillRect (getWidth() - 1, 0, 1, getHeight()); break;
                default: g.fillRect (0, 0, 1, getHeight()); break;
            }
        }

        void buttonClicked (juce::Button*) override     { bar.showOverflowMenu(); }

    private:
        TabbedPagesBar& bar;
    };

    TabbedPagesBar::TabbedPagesBar()
    {
        setInterceptsMouseClicks (false, true);
        setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
        behindFrontTab = std::make_unique<BehindFrontTabComp> (*this);
        addAndMakeVisible (behindFrontTab.get());
    }

    TabbedPagesBar::~TabbedPagesBar()
    {
        tabs.clear();
        extrasButton.reset();
        collapseButton.reset();
        expandButton.reset();
    }

    TabbedPagesButton* TabbedPagesBar::createTabButton (const juce::String& name, int)
    {
        return new TabbedPagesButton (name, *this);
    }

    int TabbedPagesBar::addTab (const juce::String& name, juce::Colour colour)
    {
        if (name.isEmpty())
            return -1;

        const auto n = tabs.size();
        auto* info = new TabInfo();
        info->name = name;
        info->colour = colour;
        info->button.reset (createTabButton (name, n));
        auto* selected = getTabButton (currentTabIndex);
        tabs.add (info);
        currentTabIndex = selected != nullptr ? indexOfTabButton (static_cast<TabbedPagesButton*> (selected)) : -1;
        addAndMakeVisible (info->button.get(), n);
        resized();

        if (currentTabIndex < 0)
            setCurrentTabIndex (0, true);

        return n;
    }

    void TabbedPagesBar::clearTabs()
    {
        tabs.clear();
        extrasButton.reset();
        setCurrentTabIndex (-1, true);
    }

    void TabbedPagesBar::setCurrentTabIndex (int index, bool sendChange)
    {
        if (! juce::isPositiveAndBelow (index, tabs.size()))
        {
            index = -1;

            if (collapseButton != nullptr)
                collapseButton->setVisible (false);
        }

        currentTabIndex = index;

        for (int i = 0; i < tabs.size(); ++i)
            tabs[i]->button->setFrontTab (i == index);

        resized();

        if (sendChange)
            sendChangeMessage();

        const auto name = getCurrentTabName();
        listeners.call ([index, &name] (Listener& l) { l.selectedTabChanged (index, name); });
        currentTabChanged (index, name);
    }

    juce::StringArray TabbedPagesBar::getTabNames() const
    {
        juce::StringArray names;

        for (auto* t : tabs)
            names.add (t->name);

        return names;
    }

    juce::String TabbedPagesBar::getCurrentTabName() const
    {
        return juce::isPositiveAndBelow (currentTabIndex, tabs.size()) ? tabs[currentTabIndex]->name : juce::String();
    }

    TabbedPagesButton* TabbedPagesBar::getTabButton (int index) const
    {
        return juce::isPositiveAndBelow (index, tabs.size()) ? tabs[index]->button.get() : nullptr;
    }

    int TabbedPagesBar::indexOfTabButton (const TabbedPagesButton* b) const
    {
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i]->button.get() == b)
                return i;

        return -1;
    }

    void TabbedPagesBar::setTabName (int index, const juce::String& name)
    {
        if (! juce::isPositiveAndBelow (index, tabs.size()) || tabs[index]->name == name)
            return;

        tabs[index]->name = name;
        tabs[index]->button->setButtonText (name);
        resized();
    }

    void TabbedPagesBar::setOrientation (int o)
    {
        orientation = o;

        for (auto* c : getChildren())
            c->resized();

        resized();
    }

    void TabbedPagesBar::setMinimumTabScaleFactor (double s)
    {
        minimumScale = s;
        resized();
    }

    void TabbedPagesBar::setExtrasButtonHidden (bool b)
    {
        if (extrasButtonHidden == b)
            return;

        extrasButtonHidden = b;
        resized();
    }

    void TabbedPagesBar::createCollapseExpandButtons (int collapseIconId, int expandIconId)
    {
        collapseButton = std::make_unique<SvgDrawableButton> (collapseIconId, 0.26f, juce::DrawableButton::ImageFitted, 1.0f, false);
        expandButton = std::make_unique<SvgDrawableButton> (expandIconId, 0.26f, juce::DrawableButton::ImageFitted, 1.0f, false);

        for (auto* b : { collapseButton.get(), expandButton.get() })
        {
            b->setWantsKeyboardFocus (false);
            b->addListener (this);
            addAndMakeVisible (b);
        }

        collapseButton->setTooltip ("Collapse panel");
        expandButton->setTooltip ("Expand panel");
        resized();
    }

    void TabbedPagesBar::setExpandButtonVisible (bool b)
    {
        if (expandButton != nullptr)
        {
            expandButton->setVisible (b);
            resized();
        }
    }

    void TabbedPagesBar::addListener (Listener* l)
    {
        if (l != nullptr)
            listeners.add (l);
    }

    void TabbedPagesBar::removeListener (Listener* l)      { listeners.remove (l); }

    void TabbedPagesBar::buttonClicked (juce::Button* b)
    {
        if (b == collapseButton.get())
            listeners.call ([] (Listener& l) { l.collapseRequested(); });
        else if (b == expandButton.get())
            listeners.call ([] (Listener& l) { l.expandRequested(); });
    }

    void TabbedPagesBar::lookAndFeelChanged()
    {
        extrasButton.reset();
        resized();
    }

    void TabbedPagesBar::resized()
    {
        const auto vertical = isVertical();
        const auto depth = vertical ? getWidth() : getHeight();
        const auto length = vertical ? getHeight() : getWidth();
        int o = 0;

        if (auto* methods = dynamic_cast<juce::TabbedButtonBar::LookAndFeelMethods*> (&getLookAndFeel()))
            o = methods->getTabButtonOverlap (depth) + 2 * methods->getTabButtonSpaceAroundImage();

        double total = juce::jmax (0, o);

        for (auto* t : tabs)
        {
            total += t->button->getBestTabLength (depth) - o;
            t->button->overlapPixels = juce::jmax (0, o / 2);
        }

        const auto collapseRoom = collapseButton != nullptr && currentTabIndex >= 0;

        if (collapseRoom)
            total += depth;

        double scale = 1.0;

        if (total > length)
            scale = juce::jmax (minimumScale, (double) length / total);

        const auto tooBig = (int) (total * scale) > length;
        auto numVisible = tabs.size();

        if (tooBig && ! extrasButtonHidden)
        {
            if (extrasButton == nullptr)
            {
                extrasButton.reset (getLookAndFeel().createTabBarExtrasButton());

                if (extrasButton == nullptr)
                    extrasButton = std::make_unique<juce::TextButton> ("...");

                addAndMakeVisible (extrasButton.get());
                extrasButton->addListener (behindFrontTab.get());
                extrasButton->setAlwaysOnTop (true);
                extrasButton->setTriggeredOnMouseDown (true);
                extrasButton->setTooltip ("More...");
            }

            const auto s = juce::jmin (juce::roundToInt (0.7 * getHeight()), juce::roundToInt (0.7 * getWidth()));
            extrasButton->setSize (s, s);
            const auto p = length - s / 2 - 4;

            if (vertical)
                extrasButton->setCentrePosition (getWidth() / 2, p);
            else
                extrasButton->setCentrePosition (p, getHeight() / 2);

            total = 0;
            numVisible = 0;

            for (int i = 0; i < tabs.size(); ++i)
            {
                const auto l = tabs[i]->button->getBestTabLength (depth);

                if (i > 0 && (total + l) * minimumScale > p)
                {
                    total += o;
                    break;
                }

                total += l - o;
                numVisible = i + 1;
            }

            scale = total > 0 ? juce::jmax (minimumScale, (double) p / total) : 1.0;
        }
        else
        {
            extrasButton.reset();
        }

        int pos = 0;
        juce::Component* front = nullptr;

        for (int i = 0; i < tabs.size(); ++i)
        {
            auto* b = tabs[i]->button.get();
            const auto l = juce::roundToInt (scale * b->getBestTabLength (depth));

            if (i < numVisible)
            {
                juce::Desktop::getInstance().getAnimator().cancelAnimation (b, false);
                b->setBounds (vertical ? juce::Rectangle<int> (0, pos, getWidth(), l) : juce::Rectangle<int> (pos, 0, l, getHeight()));
                b->toBack();
                b->setVisible (true);

                if (i == currentTabIndex)
                    front = b;
            }
            else
            {
                b->setVisible (false);
            }

            pos += l - o;
        }

        if (collapseRoom)
        {
            if (tooBig)
            {
                collapseButton->setVisible (false);
            }
            else
            {
                collapseButton->setVisible (true);
                collapseButton->setBounds (vertical ? juce::Rectangle<int> (0, length - depth, depth, depth)
                                                    : juce::Rectangle<int> (length - depth, 0, depth, depth));
            }
        }

        behindFrontTab->setBounds (getLocalBounds());

        if (front != nullptr)
        {
            front->toFront (false);
            behindFrontTab->toBehind (front);
        }

        if (expandButton != nullptr && expandButton->isVisible())
        {
            const auto w = getWidth(), h = getHeight();

            if (vertical)
                expandButton->setBounds (0, h - (4 * w) / 3, w, w);
            else
                expandButton->setBounds (w - (4 * h) / 3, 0, h, h);
        }
    }

    juce::PopupMenu TabbedPagesBar::createOverflowMenu() const
    {
        juce::PopupMenu menu;

        for (int i = 0; i < tabs.size(); ++i)
            if (! tabs[i]->button->isVisible())
                menu.addItem (i + 1, tabs[i]->name, true, i == currentTabIndex);

        if (collapseButton != nullptr && currentTabIndex >= 0 && ! collapseButton->isVisible())
            menu.addItem (tabs.size() + 1, collapseButton->getTooltip(), true, false);

        return menu;
    }

    void TabbedPagesBar::handleOverflowResult (int result)
    {
        if (result <= 0)
            return;

        if (result <= tabs.size())
            setCurrentTabIndex (result - 1, true);
        else
            listeners.call ([] (Listener& l) { l.collapseRequested(); });
    }

    void TabbedPagesBar::showOverflowMenu()
    {
        if (extrasButton == nullptr)
            return;

        juce::Component::SafePointer<TabbedPagesBar> self (this);
        createOverflowMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (extrasButton.get()),
                                            [self] (int result)
                                            {
                                                if (self != nullptr)
                                                    self->handleOverflowResult (result);
                                            });
    }
}
