#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A row of pages of which one is visible, switched by a horizontal slide, with a strip of dot
        buttons (one per page) below. The panel owns its pages.
    */
    class SlidingPanelComponent : public juce::Component,
                                  public juce::ChangeListener
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** The page shown changed; page is null when that page was deleted. */
            virtual void pageChanged (int pageIndex, juce::Component* page) = 0;
        };

        /** The time an animated slide takes. */
        static constexpr int slideDurationMs = 600;

        SlidingPanelComponent();
        ~SlidingPanelComponent() override;

        /** Appends a page (may be null); the panel owns it from then on. */
        void addPage (const juce::String& name, juce::Component* page);

        /** Shows the page, sliding when animate is set; the listeners hear of it once it is shown. */
        void showPage (int index, bool animate);

        /** The same as showPage. */
        void goToPage (int index, bool animate)         { showPage (index, animate); }

        int getNumPages() const noexcept                { return pages.size(); }
        int getCurrentPage() const noexcept             { return currentPage; }
        juce::Component* getPage (int index) const;

        /** Stops showing the dots; the pages take the full height. */
        void hideDots();

        /** True once the user clicked a dot. */
        bool isPageChosenByUser() const noexcept        { return pageChosenByUser; }

        void addListener (Listener* l)                  { listeners.add (l); }
        void removeListener (Listener* l)               { listeners.remove (l); }

        /** The component that holds the pages side by side. */
        juce::Component& getContent() noexcept          { return content; }

        /** The dot button of a page. */
        juce::Button* getDotButton (int index) const;

        void paint (juce::Graphics&) override;
        void resized() override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        class DotButton;

    private:
        struct PageRecord;

        void notifyPageChanged();

        juce::ListenerList<Listener> listeners;
        juce::OwnedArray<PageRecord> pages;
        juce::Component content;
        int currentPage = 0;
        int dotSize;
        bool dotsShown = true;
        bool pageChosenByUser = false;
        bool listeningToAnimator = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlidingPanelComponent)
    };

    /** The dot of one page: filled for the current page, an outline otherwise. */
    class SlidingPanelComponent::DotButton : public juce::Button
    {
    public:
        DotButton (SlidingPanelComponent& owner, int pageIndex);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    protected:
        void clicked() override;

    private:
        SlidingPanelComponent& owner;
        int pageIndex;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DotButton)
    };
}
