#pragma once

#include "ui/SvgDrawableButton.h"
#include "ui/TabbedPagesButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** The strip of tab buttons of TabbedPages, with a collapse button at its end, an expand button
        for a collapsed owner and a "More..." button for the tabs that do not fit. */
    class TabbedPagesBar : public juce::Component,
                           public juce::ChangeBroadcaster,
                           public juce::Button::Listener
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void collapseRequested() = 0;
            virtual void expandRequested() = 0;
            virtual void selectedTabChanged (int index, const juce::String& name) = 0;
        };

        TabbedPagesBar();
        ~TabbedPagesBar() override;

        virtual void currentTabChanged (int index, const juce::String& name)     { juce::ignoreUnused (index, name); }
        virtual void popupMenuClickOnTab (int index, const juce::String& name)   { juce::ignoreUnused (index, name); }
        virtual TabbedPagesButton* createTabButton (const juce::String& name, int index);

        int addTab (const juce::String& name, juce::Colour colour);
        void clearTabs();
        void setCurrentTabIndex (int index, bool sendChange);

        int getCurrentTabIndex() const noexcept                     { return currentTabIndex; }
        int getNumTabs() const noexcept                             { return tabs.size(); }
        juce::StringArray getTabNames() const;
        juce::String getCurrentTabName() const;
        TabbedPagesButton* getTabButton (int index) const;
        int indexOfTabButton (const TabbedPagesButton*) const;
        void setTabName (int index, const juce::String& name);

        void setOrientation (int newOrientation);
        int getOrientation() const noexcept                         { return orientation; }
        bool isVertical() const noexcept                            { return orientation == 2 || orientation == 3; }
        void setMinimumTabScaleFactor (double);

        void setExtrasButtonHidden (bool);
        bool isExtrasButtonHidden() const noexcept                  { return extrasButtonHidden; }
        juce::Button* getExtrasButton() const noexcept              { return extrasButton.get(); }

        void createCollapseExpandButtons (int collapseIconId, int expandIconId);
        void setExpandButtonVisible (bool);
        SvgDrawableButton* getCollapseButton() const noexcept       { return collapseButton.get(); }
        SvgDrawableButton* getExpandButton() const noexcept         { return expandButton.get(); }

        void addListener (Listener*);
        void removeListener (Listener*);

        /** The overflow menu's items: hidden tabs (id = index + 1) and the collapse command. */
        juce::PopupMenu createOverflowMenu() const;
        void handleOverflowResult (int result);

        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override {}
        void resized() override;
        void buttonClicked (juce::Button*) override;

    private:
        struct TabInfo
        {
            std::unique_ptr<TabbedPagesButton> button;
            juce::String name;
            juce::Colour colour;
        };

        class BehindFrontTabComp;

        int orientation = 0;
        juce::OwnedArray<TabInfo> tabs;
        double minimumScale = 0.7;
        int currentTabIndex = -1;
        std::unique_ptr<BehindFrontTabComp> behindFrontTab;
        std::unique_ptr<juce::Button> extrasButton;
        std::unique_ptr<SvgDrawableButton> collapseButton, expandButton;
        bool extrasButtonHidden = false;
        juce::ListenerList<Listener> listeners;

        friend class TabbedPagesButton;
        void showOverflowMenu();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedPagesBar)
    };
}
