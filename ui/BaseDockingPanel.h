#pragma once

#include "ui/AppToolbar.h"
#include "ui/TabbedPages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** The base of panels docked to an edge of a host component: tabbed pages that can be expanded
        or collapsed to their tab bar (animated), resized by dragging the inner edge, hidden again
        when the focus leaves them, and that remember state, tab and thickness in the settings
        under the key prefix of the subclass. Message thread only. */
    class BaseDockingPanel : public juce::Component,
                             public TabbedPagesBar::Listener,
                             private juce::Timer,
                             public AppToolbar::OverflowHost
    {
    public:
        enum Side { left = 0, right = 1, top = 2, bottom = 3 };
        enum State { expanded = 1, thirdState = 2, collapsed = 3 };

        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void panelBoundsChanging (BaseDockingPanel&, juce::Rectangle<int> newBounds, bool animated) = 0;
            virtual void panelTabChanged (BaseDockingPanel& p, int index)          { dockingPanelTabChanged (p, index); }
            virtual void panelStateChanged (BaseDockingPanel& p, int state)        { dockingPanelStateChanged (p, state); }
            virtual void panelAutoHideChanged (BaseDockingPanel& p, bool autoHide) { dockingPanelAutoCollapseChanged (p, autoHide); }

            /** Older names of the three later notifications: a listener that keeps them still hears
                of the changes, unless it overrides the callbacks above. */
            virtual void dockingPanelTabChanged (BaseDockingPanel&, int index)     { juce::ignoreUnused (index); }
            virtual void dockingPanelStateChanged (BaseDockingPanel&, int state)   { juce::ignoreUnused (state); }
            virtual void dockingPanelAutoCollapseChanged (BaseDockingPanel&, bool autoCollapse) { juce::ignoreUnused (autoCollapse); }
        };

        /** A page that takes the selected tab's background. */
        class BaseTabbedPage : public juce::Component
        {
        public:
            void paint (juce::Graphics&) override;
        };

        class DockingPanelTabbedPages : public TabbedPages
        {
        public:
            explicit DockingPanelTabbedPages (BaseDockingPanel& p) : panel (p) {}
            TabbedPagesButton* createTabButton (const juce::String& name, int index) override
            {
                return panel.createTabButton (getBar(), name, index);
            }

        private:
            BaseDockingPanel& panel;
        };

        class Resizabler;
        class PanelAnimator;

        explicit BaseDockingPanel (juce::Component& host);
        ~BaseDockingPanel() override;

        virtual void setPanelState (int newState, bool animate, bool notify);
        virtual void loadSavedState (int& savedState, int& savedTab);
        virtual void createPages() = 0;
        virtual juce::String getSettingsKey() const = 0;
        virtual int getPreferredThickness() const = 0;
        virtual int getMinimumThickness() const = 0;
        virtual int getMaximumThickness() const = 0;
        virtual int getDefaultState() const                                     { return expanded; }
        virtual TabbedPagesButton* createTabButton (TabbedPagesBar& bar, const juce::String& name, int index);

        /** Docks the panel to a side of the host and restores its stored state; called once. */
        void attach (int side, bool resizable);

        int addPage (const juce::String& name, juce::Component* page, bool deleteWhenNotNeeded);
        void collapse (bool animate);
        void expand (bool animate);

        /** Places the panel in the area and takes its part away from it. */
        void layoutPanel (juce::Rectangle<int>& area, int thickness);

        void setAutoHide (bool);
        bool isAutoHide() const noexcept                                        { return autoHide; }
        void collapseIfAutoHide();
        void selectTab (int index);
        void toggleTab (int index);
        int getCurrentTab() const                                               { return pages.getCurrentTabIndex(); }
        bool isCurrentTab (int index) const                                     { return getCurrentTab() == index; }
        void renamePageOfComponent (juce::Component* c, const juce::String& name) { pages.setTabNameForComponent (c, name); }
        void renameFirstPage (const juce::String& name)                         { pages.setTabName (0, name); }

        static int getDefaultThickness();
        int getLayoutThickness() const;
        void storeCurrentThickness();
        bool isResizerVisible() const;

        int getPanelState() const noexcept                                      { return state; }
        int getSide() const noexcept                                            { return side; }
        int getThickness() const noexcept                                       { return thickness; }
        void setStateLocked (bool b) noexcept                                   { stateLocked = b; }
        void setSaveState (bool b) noexcept                                     { saveState = b; }
        void setShowCollapseExpandButtons (bool b) noexcept                     { showCollapseExpandButtons = b; }
        DockingPanelTabbedPages& getPages() noexcept                            { return pages; }
        Resizabler* getResizer() const noexcept                                 { return resizer.get(); }

        void addListener (Listener* l)                                          { listeners.add (l); }
        void removeListener (Listener* l)                                       { listeners.remove (l); }

        /** Older names of the same operations. */
        void initPanel (int s, bool r)                                          { attach (s, r); }
        void setAutoCollapse (bool b)                                           { setAutoHide (b); }

        /** A toolbar inside the panel shows no "More..." button while the pages hide theirs. */
        bool isOverflowButtonSwitchedOff() const override                       { return pages.isExtrasButtonHidden(); }

        /** Number of living panels sharing the animator (0 when none exists). */
        static int getNumPanelsSharingAnimator();

        void collapseRequested() override;
        void expandRequested() override;
        void selectedTabChanged (int index, const juce::String& name) override;

        void lookAndFeelChanged() override                                      { repaint(); }
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;

    protected:
        juce::Component& host;
        int side = top;
        int state = 0;
        bool stateLocked = false;
        int thickness = 100;
        bool resizable = false;
        bool showCollapseExpandButtons = true;
        juce::ComponentBoundsConstrainer constrainer;
        std::unique_ptr<Resizabler> resizer;
        int resizerThickness = 6;
        bool autoHide = false;
        bool saveState = true;
        DockingPanelTabbedPages pages { *this };
        juce::ListenerList<Listener> listeners;
        std::unique_ptr<PanelAnimator> animator;
        bool animating = false;

    private:
        void timerCallback() override;
        void moveToThickness (int t, bool animate);
        void animationEnded();
        void placeResizer();
        void writeSetting (const char* suffix, int value);
        void postStateChanged();

        friend class PanelAnimator;
        friend class Resizabler;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseDockingPanel)
    };
}
