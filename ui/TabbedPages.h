#pragma once

#include "ui/TabbedPagesBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** Tabbed page container: a bar of tabs along one edge and the selected tab's page in the rest.
        Pages are held by weak reference; those added with the delete flag are deleted when the
        tabs are cleared. The selection may be -1, showing no new page. */
    class TabbedPages : public juce::Component
    {
    public:
        class ButtonBar : public TabbedPagesBar
        {
        public:
            explicit ButtonBar (TabbedPages& o) : owner (o) {}
            void currentTabChanged (int index, const juce::String& name) override;
            void popupMenuClickOnTab (int index, const juce::String& name) override  { owner.popupMenuClickOnTab (index, name); }
            TabbedPagesButton* createTabButton (const juce::String& name, int index) override { return owner.createTabButton (name, index); }

        private:
            TabbedPages& owner;
        };

        TabbedPages();
        ~TabbedPages() override;

        virtual void currentTabChanged (int index, const juce::String& name)     { juce::ignoreUnused (index, name); }
        virtual void popupMenuClickOnTab (int index, const juce::String& name)   { juce::ignoreUnused (index, name); }
        virtual TabbedPagesButton* createTabButton (const juce::String& name, int index);

        /** Appends the page and its tab; an empty name appends neither and gives -1. */
        int addTab (const juce::String& name, juce::Colour colour, juce::Component* page, bool deleteWhenNotNeeded);
        void clearTabs();
        void setCurrentPage (int index)                             { bar.setCurrentTabIndex (index, true); }

        int getCurrentTabIndex() const noexcept                     { return bar.getCurrentTabIndex(); }
        int getNumTabs() const noexcept                             { return bar.getNumTabs(); }
        int getOrientation() const noexcept                         { return bar.getOrientation(); }
        juce::StringArray getTabNames() const                       { return bar.getTabNames(); }
        juce::Component* getTabContentComponent (int index) const;
        juce::Component* getCurrentPage() const noexcept            { return currentPage.get(); }

        void setTabName (int index, const juce::String& name)       { bar.setTabName (index, name); }
        void setTabNameForComponent (juce::Component*, const juce::String& name);
        void setBarThickness (int);
        int getBarThickness() const noexcept                        { return barThickness; }
        void removeOutline();
        void setExtrasButtonHidden (bool);
        bool isExtrasButtonHidden() const noexcept                  { return bar.isExtrasButtonHidden(); }
        void createCollapseExpandButtons (int collapseId, int expandId) { bar.createCollapseExpandButtons (collapseId, expandId); }
        void setExpandButtonVisible (bool b)                        { bar.setExpandButtonVisible (b); }

        ButtonBar& getBar() noexcept                                { return bar; }

        void visibilityChanged() override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        ButtonBar bar { *this };
        juce::Array<juce::WeakReference<juce::Component>> pages;
        juce::WeakReference<juce::Component> currentPage;
        int barThickness = 30;
        int outlineThickness = 1;
        int pageInset = 0;
        bool extrasButtonHidden = false;

        class InitialPanelVisiblityChecker;
        std::unique_ptr<InitialPanelVisiblityChecker> visibilityChecker;

        void showSelectedPage (int index, const juce::String& name);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedPages)
    };
}
