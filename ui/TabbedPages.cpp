#include "ui/TabbedPages.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    /** Waits until the container is first on screen, then shows a current page left hidden. */
    class TabbedPages::InitialPanelVisiblityChecker : public juce::Timer
    {
    public:
        explicit InitialPanelVisiblityChecker (TabbedPages& p) : pages (&p)    { startTimer (20); }

        void timerCallback() override
        {
            if (pages == nullptr || ! (pages->isShowing() || pages->isOnDesktop()))
                return;

            stopTimer();

            if (auto* page = pages->getCurrentPage(); page != nullptr && ! page->isVisible())
                page->setVisible (true);
        }

    private:
        juce::Component::SafePointer<TabbedPages> pages;
    };

    void TabbedPages::ButtonBar::currentTabChanged (int index, const juce::String& name)
    {
        owner.showSelectedPage (index, name);
    }

    TabbedPages::TabbedPages()
    {
        addAndMakeVisible (bar);
        visibilityChecker = std::make_unique<InitialPanelVisiblityChecker> (*this);
    }

    TabbedPages::~TabbedPages()
    {
        clearTabs();
        visibilityChecker.reset();
    }

    TabbedPagesButton* TabbedPages::createTabButton (const juce::String& name, int)
    {
        return new TabbedPagesButton (name, bar);
    }

    int TabbedPages::addTab (const juce::String& name, juce::Colour colour, juce::Component* page, bool deleteWhenNotNeeded)
    {
        // A tab without a name is not added, and neither is its page, so that pages and tabs
        // keep the same indexes.
        if (name.isEmpty())
            return -1;

        pages.add (page);

        if (deleteWhenNotNeeded && page != nullptr)
            page->getProperties().set ("deleteWhenNotNeeded", true);

        const auto index = bar.addTab (name, colour);
        resized();
        return index;
    }

    void TabbedPages::clearTabs()
    {
        if (auto* page = currentPage.get())
        {
            page->setVisible (false);
            removeChildComponent (page);
        }

        currentPage = nullptr;
        bar.clearTabs();

        for (int i = pages.size(); --i >= 0;)
            if (auto* page = pages.getReference (i).get())
                if ((bool) page->getProperties().getWithDefault ("deleteWhenNotNeeded", false))
                    delete page;

        pages.clear();
    }

    juce::Component* TabbedPages::getTabContentComponent (int index) const
    {
        return juce::isPositiveAndBelow (index, pages.size()) ? pages.getReference (index).get() : nullptr;
    }

    void TabbedPages::setTabNameForComponent (juce::Component* c, const juce::String& name)
    {
        if (c == nullptr)
            return;

        for (int i = pages.size(); --i >= 0;)
            if (auto* page = pages.getReference (i).get(); page != nullptr && (page == c || page->isParentOf (c)))
            {
                setTabName (i, name);
                return;
            }
    }

    void TabbedPages::setBarThickness (int t)
    {
        if (barThickness != t)
        {
            barThickness = t;
            resized();
        }
    }

    void TabbedPages::removeOutline()
    {
        outlineThickness = 0;
        resized();
        repaint();
    }

    void TabbedPages::setExtrasButtonHidden (bool b)
    {
        extrasButtonHidden = b;
        bar.setExtrasButtonHidden (b);
    }

    void TabbedPages::showSelectedPage (int index, const juce::String& name)
    {
        if (! juce::isPositiveAndBelow (index, pages.size()))
            return;

        auto* page = pages.getReference (bar.getCurrentTabIndex()).get();

        if (page != currentPage.get())
        {
            if (auto* old = currentPage.get())
            {
                old->setVisible (false);
                removeChildComponent (old);
            }

            currentPage = page;

            if (page != nullptr)
            {
                addAndMakeVisible (page);
                page->toFront (page->isShowing());
            }

            repaint();
        }

        resized();
        currentTabChanged (index, name);
    }

    void TabbedPages::resized()
    {
        auto area = getLocalBounds();
        const auto t = barThickness, b = outlineThickness, g = pageInset;
        juce::BorderSize<int> frame (b);

        switch (bar.getOrientation())
        {
            case 0:  bar.setBounds (area.removeFromTop (juce::jmin (t, area.getHeight()))); frame.setTop (0); break;
            case 1:  bar.setBounds (area.removeFromBottom (juce::jmin (t, area.getHeight()))); frame.setBottom (0); break;
            case 2:  bar.setBounds (area.removeFromLeft (juce::jmin (t, area.getWidth()))); frame.setLeft (0); break;
            case 3:  bar.setBounds (area.removeFromRight (juce::jmin (t, area.getWidth()))); frame.setRight (0); break;
            default: bar.setBounds ({}); break;
        }

        area = frame.subtractedFrom (area).reduced (g);

        for (auto& ref : pages)
            if (auto* page = ref.get())
                page->setBounds (area);

        if (auto* page = currentPage.get())
            page->setVisible (area.getWidth() >= 1 && area.getHeight() >= 1);
    }

    void TabbedPages::visibilityChanged()
    {
        for (auto& ref : pages)
            if (auto* page = ref.get())
                page->setVisible (isVisible());
    }

    void TabbedPages::lookAndFeelChanged()
    {
        juce::Component::SafePointer<TabbedPages> self (this);

        for (int i = pages.size(); --i >= 0 && self != nullptr;)
            if (auto* page = pages.getReference (i).get(); page != nullptr && page->getParentComponent() != this)
                page->sendLookAndFeelChange();
    }

    void TabbedPages::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        g.fillAll (lf.toolbarColour);

        if (outlineThickness > 0)
        {
            g.setColour (lf.outlineColour);
            BaseLookAndFeel::fillBorder (g, getWidth(), getHeight(), juce::BorderSize<int> (outlineThickness));
        }
    }
}
