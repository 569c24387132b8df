#include "ui/BaseDockingPanel.h"

#include "app/AppBase.h"
#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    namespace
    {
        /** One animator for every panel; the last panel deletes it. */
        std::unique_ptr<juce::ComponentAnimator> sharedPanelAnimator;
        int panelsSharingAnimator = 0;

        juce::PropertiesFile* dockingSettings()
        {
            if (auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating()))
                return app->getSettings();

            return nullptr;
        }

        bool isSidePanel (int side)     { return side == BaseDockingPanel::left || side == BaseDockingPanel::right; }
    }

    //==============================================================================
    class BaseDockingPanel::PanelAnimator : public juce::ChangeListener
    {
    public:
        explicit PanelAnimator (BaseDockingPanel& p) : panel (p) {}

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            if (sharedPanelAnimator != nullptr && ! sharedPanelAnimator->isAnimating (&panel))
            {
                panel.animationEnded();
                stopListening();
            }
        }

        void startListening()
        {
            if (sharedPanelAnimator != nullptr && ! listening)
            {
                sharedPanelAnimator->addChangeListener (this);
                listening = true;
            }
        }

        void stopListening()
        {
            if (sharedPanelAnimator != nullptr && listening)
                sharedPanelAnimator->removeChangeListener (this);

            listening = false;
        }

    private:
        BaseDockingPanel& panel;
        bool listening = false;
    };

    //==============================================================================
    class BaseDockingPanel::Resizabler : public juce::Component
    {
    public:
        Resizabler (BaseDockingPanel& p, int e) : panel (p), edge (e)
        {
            setMouseCursor (edge <= 1 ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor);
            setRepaintsOnMouseActivity (true);
            setWantsKeyboardFocus (false);
        }

        void mouseDown (const juce::MouseEvent&) override
        {
            startBounds = panel.getBounds();
            panel.constrainer.resizeStart();
        }

        void mouseDrag (const juce::MouseEvent& e) override
        {
            auto r = startBounds;
            const auto dx = e.getDistanceFromDragStartX(), dy = e.getDistanceFromDragStartY();

            switch (edge)
            {
                case 0:  r.setLeft (juce::jmin (r.getRight(), r.getX() + dx)); break;
                case 1:  r.setWidth (juce::jmax (0, r.getWidth() + dx)); break;
                case 2:  r.setTop (juce::jmin (r.getBottom(), r.getY() + dy)); break;
                default: r.setHeight (juce::jmax (0, r.getHeight() + dy)); break;
            }

            panel.constrainer.setBoundsForComponent (&panel, r, edge == 2, edge == 0, edge == 3, edge == 1);
        }

        void mouseUp (const juce::MouseEvent&) override
        {
            panel.constrainer.resizeEnd();
            panel.storeCurrentThickness();
            repaint();
        }

        void paint (juce::Graphics& g) override
        {
            getLookAndFeel().drawStretchableLayoutResizerBar (g, getWidth(), getHeight(), edge <= 1,
                                                              isMouseOver(), isMouseButtonDown());
        }

    private:
        BaseDockingPanel& panel;
        int edge;
        juce::Rectangle<int> startBounds;
    };

    //==============================================================================
    void BaseDockingPanel::BaseTabbedPage::paint (juce::Graphics& g)
    {
        g.fillAll (getAppLookAndFeel().windowBackgroundColour);
    }

    BaseDockingPanel::BaseDockingPanel (juce::Component& h) : host (h)
    {
        setOpaque (true);

        if (sharedPanelAnimator == nullptr)
            sharedPanelAnimator = std::make_unique<juce::ComponentAnimator>();

        ++panelsSharingAnimator;
        animator = std::make_unique<PanelAnimator> (*this);

        pages.removeOutline();
        pages.setBarThickness (getDefaultThickness());
        pages.getBar().setMinimumTabScaleFactor (1.0);
        addAndMakeVisible (pages);
    }

    BaseDockingPanel::~BaseDockingPanel()
    {
        pages.getBar().removeListener (this);
        stopTimer();
        animator->stopListening();

        if (sharedPanelAnimator != nullptr)
            sharedPanelAnimator->cancelAnimation (this, false);

        if (--panelsSharingAnimator == 0)
            sharedPanelAnimator.reset();

        animator.reset();
        pages.clearTabs();

        if (resizer != nullptr)
            host.removeChildComponent (resizer.get());

        resizer.reset();
    }

    int BaseDockingPanel::getNumPanelsSharingAnimator()
    {
        return sharedPanelAnimator != nullptr ? panelsSharingAnimator : 0;
    }

    TabbedPagesButton* BaseDockingPanel::createTabButton (TabbedPagesBar& bar, const juce::String& name, int)
    {
        return new TabbedPagesButton (name, bar);
    }

    int BaseDockingPanel::getDefaultThickness()
    {
        const auto u = (double) getAppLookAndFeel().lineHeight;
        const auto n = juce::roundToInt (u * 1.7);
        return juce::roundToInt (n + u * 0.03333);
    }

    int BaseDockingPanel::getLayoutThickness() const
    {
        return state == collapsed || autoHide ? getDefaultThickness() : thickness;
    }

    void BaseDockingPanel::writeSetting (const char* suffix, int value)
    {
        if (! saveState)
            return;

        if (auto* settings = dockingSettings())
            settings->setValue (getSettingsKey() + suffix, value);
    }

    void BaseDockingPanel::loadSavedState (int& savedState, int& savedTab)
    {
        savedState = 0;
        savedTab = 0;

        if (! saveState)
            return;

        if (auto* settings = dockingSettings())
        {
            savedState = settings->getIntValue (getSettingsKey() + ".state", getDefaultState());
            savedTab = settings->getIntValue (getSettingsKey() + ".tab", 0);
        }
        else
        {
            savedState = getDefaultState();
        }
    }

    void BaseDockingPanel::attach (int newSide, bool isResizable)
    {
        side = newSide;
        resizable = isResizable;
        host.addAndMakeVisible (this);

        if (resizable && side >= left && side <= bottom)
        {
            if (isSidePanel (side))
            {
                constrainer.setMinimumWidth (getMinimumThickness());
                constrainer.setMaximumWidth (getMaximumThickness());
            }
            else
            {
                constrainer.setMinimumHeight (getMinimumThickness());
                constrainer.setMaximumHeight (getMaximumThickness());
            }

            static const int oppositeEdge[] = { 1, 0, 3, 2 };
            resizer = std::make_unique<Resizabler> (*this, oppositeEdge[side]);
            host.addAndMakeVisible (resizer.get());
            resizer->setAlwaysOnTop (true);
        }

        int savedState = 0, tab = 0;
        loadSavedState (savedState, tab);

        if (savedState == 0)
            savedState = getDefaultState();

        createPages();

        int collapseIcon = 64, expandIcon = 0;

        switch (side)
        {
            case left:   collapseIcon = 153; expandIcon = 154; break;
            case right:  collapseIcon = 154; expandIcon = 153; break;
            case bottom: collapseIcon = 152; expandIcon = 155; break;
            default: break;
        }

        if (showCollapseExpandButtons)
            pages.createCollapseExpandButtons (collapseIcon, expandIcon);

        if (tab >= pages.getNumTabs())
            tab = 0;

        if ((savedState == expanded || savedState == thirdState) && tab < 0)
            tab = 0;

        pages.getBar().addListener (this);
        pages.getBar().setCurrentTabIndex (tab, true);

        thickness = getPreferredThickness();

        if (resizable && saveState)
            if (auto* settings = dockingSettings())
                thickness = settings->getIntValue (getSettingsKey() + ".thickness", getPreferredThickness());

        setPanelState (savedState, false, true);
    }

    int BaseDockingPanel::addPage (const juce::String& name, juce::Component* page, bool deleteWhenNotNeeded)
    {
        return pages.addTab (name, getAppLookAndFeel().windowBackgroundColour, page, deleteWhenNotNeeded);
    }

    void BaseDockingPanel::postStateChanged()
    {
        juce::Component::SafePointer<BaseDockingPanel> self (this);
        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr)
                self->listeners.call ([&] (Listener& l) { l.panelStateChanged (*self, self->state); });
        });
    }

    void BaseDockingPanel::setPanelState (int s, bool animate, bool notify)
    {
        if (s == state || stateLocked)
            return;

        if (s == expanded)
            expand (animate);
        else if (s == thirdState)
            state = thirdState;
        else if (s == collapsed)
            collapse (animate);

        if (notify)
            postStateChanged();

        writeSetting (".state", s);
    }

    void BaseDockingPanel::collapse (bool animate)
    {
        if (resizer != nullptr)
            resizer->setVisible (false);

        auto& bar = pages.getBar();
        const auto hidden = bar.isExtrasButtonHidden();

        if (animate)
            bar.setExtrasButtonHidden (true);

        bar.setCurrentTabIndex (-1, false);

        if (isSidePanel (side))
            bar.setOrientation (3);

        if (animate)
            bar.setExtrasButtonHidden (hidden);

        moveToThickness (getDefaultThickness(), animate);
        state = collapsed;
        stopTimer();

        if (showCollapseExpandButtons)
            pages.setExpandButtonVisible (true);
    }

    void BaseDockingPanel::expand (bool animate)
    {
        if (resizer != nullptr)
            resizer->setVisible (true);

        auto& bar = pages.getBar();
        const auto hidden = bar.isExtrasButtonHidden();

        if (animate)
            bar.setExtrasButtonHidden (true);

        bar.setOrientation (0);

        if (animate)
            bar.setExtrasButtonHidden (hidden);

        moveToThickness (thickness, animate);
        state = expanded;

        if (autoHide)
        {
            if (auto* page = pages.getCurrentPage())
            {
                if (! page->isVisible())
                    page->setVisible (true);

                if (page->isShowing())
                    page->grabKeyboardFocus();

                startTimer (250);
            }
        }

        if (showCollapseExpandButtons)
            pages.setExpandButtonVisible (false);
    }

    void BaseDockingPanel::moveToThickness (int t, bool animate)
    {
        const auto b = getBounds();
        juce::Rectangle<int> target;

        switch (side)
        {
            case left:   target = { b.getX(), b.getY(), juce::jmax (0, t), b.getHeight() }; break;
            case right:  target = { juce::jmax (0, b.getRight() - t), b.getY(), t, b.getHeight() }; break;
            case top:    target = { b.getX(), b.getY(), b.getWidth(), juce::jmax (0, t) }; break;
            default:     target = { b.getX(), juce::jmax (0, b.getBottom() - t), b.getWidth(), t }; break;
        }

        listeners.call ([&] (Listener& l) { l.panelBoundsChanging (*this, target, animate); });

        if (animate && isShowing() && sharedPanelAnimator != nullptr)
        {
            animator->startListening();
            animating = true;
            pages.setExtrasButtonHidden (true);
            sharedPanelAnimator->animateComponent (this, target, 1.0f, 100, false, 3.0, 0.0);
        }
        else
        {
            animationEnded();
            animator->stopListening();

            if (sharedPanelAnimator != nullptr)
                sharedPanelAnimator->cancelAnimation (this, false);

            setBounds (target);
        }
    }

    void BaseDockingPanel::animationEnded()
    {
        animating = false;
        pages.setExtrasButtonHidden (false);

        if (state != collapsed)
            if (auto* page = pages.getCurrentPage(); page != nullptr && page->isShowing())
                page->grabKeyboardFocus();
    }

    void BaseDockingPanel::collapseRequested()
    {
        setPanelState (collapsed, true, true);
    }

    void BaseDockingPanel::expandRequested()
    {
        if (pages.getCurrentTabIndex() < 0)
            pages.getBar().setCurrentTabIndex (0, true);

        setPanelState (expanded, true, true);
    }

    void BaseDockingPanel::selectedTabChanged (int index, const juce::String&)
    {
        if (state == collapsed && index >= 0)
            setPanelState (expanded, true, true);

        juce::Component::SafePointer<BaseDockingPanel> self (this);
        juce::MessageManager::callAsync ([self, index]
        {
            if (self != nullptr)
                self->listeners.call ([&] (Listener& l) { l.panelTabChanged (*self, index); });
        });

        writeSetting (".tab", index);
    }

    void BaseDockingPanel::layoutPanel (juce::Rectangle<int>& area, int t)
    {
        if (! isVisible())
            return;

        const auto k = state == collapsed || autoHide ? getDefaultThickness() : t;
        const auto a = area;

        switch (side)
        {
            case left:   setBounds (a.getX(), a.getY(), juce::jmin (a.getWidth(), t), a.getHeight()); area.removeFromLeft (juce::jmin (a.getWidth(), k)); break;
            case right:  setBounds (a.getRight() - juce::jmin (a.getWidth(), t), a.getY(), juce::jmin (a.getWidth(), t), a.getHeight()); area.removeFromRight (juce::jmin (a.getWidth(), k)); break;
            case top:    setBounds (a.getX(), a.getY(), a.getWidth(), juce::jmin (a.getHeight(), t)); area.removeFromTop (juce::jmin (a.getHeight(), k)); break;
            default:     setBounds (a.getX(), a.getBottom() - juce::jmin (a.getHeight(), t), a.getWidth(), juce::jmin (a.getHeight(), t)); area.removeFromBottom (juce::jmin (a.getHeight(), k)); break;
        }

        placeResizer();
    }

    void BaseDockingPanel::placeResizer()
    {
        if (resizer == nullptr)
            return;

        const auto b = getBounds();

        switch (side)
        {
            case left:   resizer->setBounds (b.getRight() - juce::jmin (resizerThickness, b.getWidth()), b.getY(), juce::jmin (resizerThickness, b.getWidth()), b.getHeight()); break;
            case right:  resizer->setBounds (b.getX(), b.getY(), juce::jmin (resizerThickness, b.getWidth()), b.getHeight()); break;
            case top:    resizer->setBounds (b.getX(), b.getBottom() - juce::jmin (resizerThickness, b.getHeight()), b.getWidth(), juce::jmin (resizerThickness, b.getHeight())); break;
            default:     resizer->setBounds (b.getX(), b.getY(), b.getWidth(), juce::jmin (resizerThickness, b.getHeight())); break;
        }
    }

    void BaseDockingPanel::setAutoHide (bool b)
    {
        if (autoHide == b)
            return;

        autoHide = b;

        if (state == expanded)
        {
            if (b && ! isTimerRunning())
                startTimer (250);
            else if (! b && isTimerRunning())
                stopTimer();
        }

        juce::Component::SafePointer<BaseDockingPanel> self (this);
        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr)
                self->listeners.call ([&] (Listener& l) { l.panelAutoHideChanged (*self, self->autoHide); });
        });
    }

    void BaseDockingPanel::collapseIfAutoHide()
    {
        if (autoHide && state != collapsed)
            setPanelState (collapsed, true, true);
    }

    void BaseDockingPanel::selectTab (int index)
    {
        if (pages.getCurrentTabIndex() != index)
            pages.getBar().setCurrentTabIndex (index, true);
    }

    void BaseDockingPanel::toggleTab (int index)
    {
        if (pages.getCurrentTabIndex() == index)
            collapseRequested();
        else
            pages.getBar().setCurrentTabIndex (index, true);
    }

    void BaseDockingPanel::storeCurrentThickness()
    {
        thickness = isSidePanel (side) ? getWidth() : getHeight();
        writeSetting (".thickness", thickness);
    }

    bool BaseDockingPanel::isResizerVisible() const
    {
        return resizer != nullptr && resizer->isVisible();
    }

    void BaseDockingPanel::timerCallback()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        int foreignModals = 0;

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* c = modal.getModalComponent (i); c != nullptr && ! c->isParentOf (this))
                ++foreignModals;

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        const auto focusInside = focused != nullptr && (focused == this || isParentOf (focused));

        if (autoHide && ! focusInside && foreignModals == 0)
            setPanelState (collapsed, true, true);
    }

    bool BaseDockingPanel::keyPressed (const juce::KeyPress& key)
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey && autoHide)
        {
            collapseRequested();
            return true;
        }

        return false;
    }

    void BaseDockingPanel::resized()
    {
        const auto b = isResizerVisible() ? (isSidePanel (side) ? resizer->getWidth() : resizer->getHeight()) : 0;
        const auto w = getWidth(), h = getHeight();

        switch (side)
        {
            case left:   pages.setBounds (0, 0, w - b - 1, h); break;
            case right:  pages.setBounds (b + 1, 0, w - b - 1, h); break;
            case top:    pages.setBounds (0, 0, w, h - b - 1); break;
            default:     pages.setBounds (0, b + 1, w, h - b - 1); break;
        }

        placeResizer();
        host.repaint();
    }

    void BaseDockingPanel::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        g.fillAll (lf.toolbarColour);

        if (! isResizerVisible())
        {
            g.setColour (lf.outlineColour);

            switch (side)
            {
                case left:   g.fillRect (getWidth() - 2, 0, 2, getHeight()); break;
                case right:  g.fillRect (0, 0, 2, getHeight()); break;
                case top:    g.fillRect (0, getHeight() - 2, getWidth(), 2); break;
                default:     g.fillRect (0, 0, getWidth(), 2); break;
            }
        }
    }
}
