#include "ui/SlidingPanelComponent.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    struct SlidingPanelComponent::PageRecord
    {
        ~PageRecord()
        {
            dot.reset();
            delete page.getComponent();
        }

        juce::Component::SafePointer<juce::Component> page;
        std::unique_ptr<DotButton> dot;
        juce::String name;
    };

    SlidingPanelComponent::SlidingPanelComponent() : dotSize (uiScaleX (1.0f))
    {
        addAndMakeVisible (content);
    }

    SlidingPanelComponent::~SlidingPanelComponent()
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();

        if (listeningToAnimator)
            animator.removeChangeListener (this);

        animator.cancelAnimation (&content, false);

        for (int i = pages.size(); --i >= 0;)
            pages.remove (i);
    }

    void SlidingPanelComponent::addPage (const juce::String& name, juce::Component* page)
    {
        auto* record = pages.add (new PageRecord());
        record->page = page;
        record->name = name;
        record->dot = std::make_unique<DotButton> (*this, pages.size() - 1);
        addAndMakeVisible (record->dot.get());

        if (page != nullptr)
            content.addAndMakeVisible (page);

        resized();
    }

    juce::Component* SlidingPanelComponent::getPage (int index) const
    {
        if (auto* record = pages[index])
            return record->page.getComponent();

        return nullptr;
    }

    juce::Button* SlidingPanelComponent::getDotButton (int index) const
    {
        if (auto* record = pages[index])
            return record->dot.get();

        return nullptr;
    }

    void SlidingPanelComponent::hideDots()
    {
        if (! dotsShown)
            return;

        dotsShown = false;

        for (auto* record : pages)
            record->dot->setVisible (false);

        resized();
    }

    void SlidingPanelComponent::paint (juce::Graphics& g)
    {
        g.fillAll (getAppLookAndFeel().toolbarColour);
    }

    void SlidingPanelComponent::resized()
    {
        const int w = getWidth(), h = getHeight(), n = pages.size();
        content.setBounds (-w * currentPage, content.getY(), w * n, h);

        int pageHeight = h;

        if (dotsShown)
        {
            const int unit = uiScaleX (1.0f);
            const int margin = uiScaleX (0.5f);
            const int strip = juce::jmin (h, unit + dotSize);
            const int dotHeight = juce::jmax (strip - 2 * margin, 0);
            pageHeight = h - strip;

            if (n > 0)
            {
                int x = (w - n * dotSize) / 2;
                int remaining = juce::jmax (w - 2 * x, 0);

                for (auto* record : pages)
                {
                    const int dotWidth = juce::jmin (dotSize, remaining);
                    record->dot->setBounds (x, pageHeight + margin, dotWidth, dotHeight);
                    remaining -= dotWidth;
                    x += dotWidth;
                }
            }
        }

        for (int i = n; --i >= 0;)
            if (auto* page = pages.getUnchecked (i)->page.getComponent())
                page->setBounds (i * w, 0, w, pageHeight);
    }

    void SlidingPanelComponent::showPage (int index, bool animate)
    {
        if (index == currentPage)
            return;

        currentPage = index;
        const juce::Rectangle<int> target (-index * getWidth(), content.getY(), content.getWidth(), content.getHeight());

        if (animate)
        {
            auto& animator = juce::Desktop::getInstance().getAnimator();

            if (animator.isAnimating (&content))
                animator.cancelAnimation (&content, false);

            if (! listeningToAnimator)
            {
                animator.addChangeListener (this);
                listeningToAnimator = true;
            }

            animator.animateComponent (&content, target, 1.0f, slideDurationMs, false, 0.0, 0.0);
        }
        else
        {
            content.setBounds (target);
            notifyPageChanged();
        }

        repaint();
    }

    void SlidingPanelComponent::notifyPageChanged()
    {
        if (currentPage < 0 || currentPage >= pages.size())
            return;

        auto* page = getPage (currentPage);
        const int index = currentPage;
        listeners.call ([index, page] (Listener& l) { l.pageChanged (index, page); });
    }

    void SlidingPanelComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();

        if (source != &animator || animator.isAnimating (&content))
            return;

        animator.removeChangeListener (this);
        listeningToAnimator = false;
        notifyPageChanged();
    }

    //==============================================================================
    SlidingPanelComponent::DotButton::DotButton (SlidingPanelComponent& o, int index)
        : juce::Button (juce::String()), owner (o), pageIndex (index)
    {
    }

    void SlidingPanelComponent::DotButton::paintButton (juce::Graphics& g, bool, bool)
    {
        const int w = getWidth(), h = getHeight(), q = w / 4;
        const juce::Rectangle<float> ellipse ((float) q, (float) q, (float) juce::jmax (w - 2 * q, 0), (float) juce::jmax (h - 2 * q, 0));
        g.setColour (getAppLookAndFeel().accentColour);

        if (owner.getCurrentPage() == pageIndex)
            g.fillEllipse (ellipse);
        else
            g.drawEllipse (ellipse, 1.0f);
    }

    void SlidingPanelComponent::DotButton::clicked()
    {
        owner.pageChosenByUser = true;
        owner.showPage (pageIndex, true);
    }
}
