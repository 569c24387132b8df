#include "score/views/TablatureViewport.h"
#include "score/views/TablatureBirdEyeView.h"

#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/framework/ZoomEvent.h"
#include "score/doc/Caret.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/EditorManager.h"
#include "score/doc/SongDoc.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/views/ScoreViewSettings.h"
#include "score/views/Tablature.h"
#include "score/views/TablatureEditor.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/MouseExit.h"
#include "ui/SvgDrawableButton.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        std::unique_ptr<juce::Component> makeBirdEyeView (SongDoc& document)
        {
            return std::make_unique<TablatureBirdEyeView> (document);
        }

        TablatureViewport::BirdEyeViewFactory& birdEyeFactory()
        {
            static TablatureViewport::BirdEyeViewFactory factory { makeBirdEyeView };
            return factory;
        }

        constexpr int commandOf[] = { 0, 0, 0x3200A, 0x3200B, 0x32026 };

        int countScoreTracks (SongDoc& document)
        {
            const auto& song = document.getSong();
            return song != nullptr ? (int) song->getScoreTracks().size() : 0;
        }

        void dropHover (juce::Button& button)
        {
            cmn::sendMouseExit (&button);
        }
    }

    //==============================================================================
    TablatureViewport::ViewportToolbar::ViewportToolbar (TablatureViewport& viewport, SongDoc& doc)
        : owner (viewport), document (doc)
    {
        const int icons[] = { 156, 175, 149, 151, 1612 };

        for (int i = 0; i < numButtons; ++i)
        {
            auto button = std::make_unique<cmn::SvgDrawableButton> (icons[i], 0.15f, juce::DrawableButton::ImageFitted, 1.0f, false);
            button->setWantsKeyboardFocus (false);
            button->setMouseClickGrabsKeyboardFocus (false);
            button->addListener (this);
            addChildComponent (button.get());
            buttons[(size_t) i] = std::move (button);
        }

        buttons[trackSelectorButton]->setTooltip ("Score tarck selector");
        buttons[zoomButton]->setTooltip ("Choose a score zoom level");

        if (auto* commands = document.findCommands())
            commands->getEventManager().addListener (EventBase::updateType, this);
    }

    TablatureViewport::ViewportToolbar::~ViewportToolbar()
    {
        if (auto* commands = document.findCommands())
            commands->getEventManager().removeListener (EventBase::updateType, this);

        for (int i = numButtons; --i >= 0;)
            buttons[(size_t) i].reset();
    }

    void TablatureViewport::ViewportToolbar::refresh()
    {
        int count = 0;
        const bool selector = countScoreTracks (document) >= 2;
        buttons[trackSelectorButton]->setVisible (selector);
        count += selector ? 1 : 0;

        buttons[zoomButton]->setVisible (true);
        ++count;

        if (auto* commands = document.findCommands())
        {
            auto& manager = commands->getActionManager();

            for (int i = notationButton; i < numButtons; ++i)
            {
                auto& button = *buttons[(size_t) i];

                if (button.getTooltip().isEmpty())
                    button.setTooltip (manager.getActionDescription (commandOf[i]));

                manager.updateCommandControl (button, commandOf[i], false);

                // The pane knows what it shows even where the command cannot tell.
                auto& pane = owner.getOwner();
                const bool on = i == notationButton ? pane.isScoreShown()
                              : i == tablatureButton ? pane.isTablatureShown()
                                                     : pane.isCatchPlayhead();
                button.setToggleState (on || button.getToggleState(), juce::dontSendNotification);
                button.setVisible (true);
                ++count;
            }
        }

        if (count != shownCount)
        {
            shownCount = count;
            resized();
            owner.updateBottomRow();
        }
    }

    void TablatureViewport::ViewportToolbar::setSeparator (bool shouldDraw)
    {
        if (separator != shouldDraw)
        {
            separator = shouldDraw;
            repaint();
        }
    }

    void TablatureViewport::ViewportToolbar::paint (juce::Graphics& g)
    {
        if (! separator)
            return;

        auto colour = juce::Colour (0xFFC2C2C2);

        if (auto* lnf = dynamic_cast<cmn::BaseLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
            colour = lnf->outlineColour;

        g.setColour (colour);
        g.fillRect (getWidth() - 1, 0, 1, getHeight());
    }

    void TablatureViewport::ViewportToolbar::resized()
    {
        const auto h = getHeight();
        const auto gap = h / 2;
        int x = juce::jmin (getWidth(), gap);
        bool first = true;

        for (auto& button : buttons)
        {
            if (! button->isVisible())
                continue;

            if (! first)
                x += juce::jmin (juce::jmax (0, getWidth() - x), gap);

            first = false;
            const auto side = juce::jmin (juce::jmax (0, getWidth() - x), h);
            button->setBounds (x, 0, side, side);
            x += side;
        }
    }

    juce::PopupMenu::Options TablatureViewport::ViewportToolbar::optionsFor (juce::Component& target)
    {
        return juce::PopupMenu::Options().withTargetComponent (&target).withTargetScreenArea (target.getScreenBounds());
    }

    void TablatureViewport::ViewportToolbar::buttonClicked (juce::Button* button)
    {
        juce::WeakReference<ViewportToolbar> weak (this);

        if (button == buttons[trackSelectorButton].get())
        {
            if (countScoreTracks (document) < 2)
                return;

            juce::PopupMenu menu;
            const auto& caretTrack = document.getCaret()->getTrack();

            for (auto& track : document.getSong()->getScoreTracks())
                menu.addItem (track->getNumber(), track->getName(), true, track.get() == caretTrack.get());

            menu.showMenuAsync (optionsFor (*button), [weak] (int result) { if (weak != nullptr) weak->onTrackChosen (result); });
        }
        else if (button == buttons[zoomButton].get())
        {
            juce::PopupMenu menu;
            const auto current = owner.getOwner().getZoomPercent();

            for (auto level : zoomLevels)
                menu.addItem (level, juce::String (level) + "%", true, level == current);

            menu.showMenuAsync (optionsFor (*button), [weak] (int result) { if (weak != nullptr) weak->onZoomChosen (result); });
        }
        else
        {
            for (int i = notationButton; i < numButtons; ++i)
            {
                if (button == buttons[(size_t) i].get())
                {
                    if (auto* commands = document.findCommands())
                        commands->getActionManager().postAction (std::make_shared<ActionContextBase> (commandOf[i]));

                    dropHover (*button);
                }
            }
        }
    }

    void TablatureViewport::ViewportToolbar::onTrackChosen (int result)
    {
        if (result > 0 && document.getSong() != nullptr)
            for (auto& track : document.getSong()->getScoreTracks())
                if (track->getNumber() == result)
                    if (auto* commands = document.findCommands())
                        commands->getActionManager().runScoreTrackGoTo (result);

        dropHover (*buttons[trackSelectorButton]);
    }

    void TablatureViewport::ViewportToolbar::onZoomChosen (int result)
    {
        if (result > 0)
        {
            if (auto* commands = document.findCommands())
                commands->getEventManager().postEvent (std::make_shared<ZoomEvent> (1, result));

            if (auto* tablature = owner.getOwner().getTablature(); tablature != nullptr && tablature->isShowing())
                tablature->grabKeyboardFocus();
        }

        dropHover (*buttons[zoomButton]);
    }

    void TablatureViewport::ViewportToolbar::onEvent (EventBase& event)
    {
        if (auto* update = dynamic_cast<UpdateEvent*> (&event); update != nullptr && update->getKind() == 9)
            refresh();
    }

    //==============================================================================
    TablatureViewport::TablatureViewport (EditorManager* editorManager, TablatureEditor& ownerPane)
        : EditorViewport (editorManager, 10, 11), owner (ownerPane)
    {
        if (auto* doc = ownerPane.getDocument())
        {
            toolbar = std::make_unique<ViewportToolbar> (*this, *doc);
            toolbar->setWantsKeyboardFocus (false);
            addChildComponent (toolbar.get());
        }

        getHorizontalScrollBar().addComponentListener (&barWatcher);
        setScrollBarThickness (getNormalThickness());
    }

    TablatureViewport::~TablatureViewport()
    {
        getHorizontalScrollBar().removeComponentListener (&barWatcher);
        birdEyeView.reset();
        toolbar.reset();
    }

    void TablatureViewport::setBirdEyeViewFactory (BirdEyeViewFactory factory)
    {
        birdEyeFactory() = factory != nullptr ? std::move (factory) : BirdEyeViewFactory (makeBirdEyeView);
    }

    int TablatureViewport::getNormalThickness() const
    {
        return juce::LookAndFeel::getDefaultLookAndFeel().getDefaultScrollbarWidth();
    }

    bool TablatureViewport::isToolbarVisible() const
    {
        return toolbar != nullptr && toolbar->isVisible();
    }

    void TablatureViewport::setToolbarVisible (bool shouldBeVisible)
    {
        if (toolbar == nullptr || toolbar->isVisible() == shouldBeVisible)
            return;

        toolbar->setVisible (shouldBeVisible);

        if (shouldBeVisible)
            toolbar->refresh();

        resized();
    }

    void TablatureViewport::setBirdEyeViewShown (bool shouldBeShown)
    {
        if (birdEyeView != nullptr)
        {
            removeChildComponent (birdEyeView.get());
            birdEyeView.reset();
        }

        if (shouldBeShown && owner.getDocument() != nullptr)
        {
            if (auto& factory = birdEyeFactory())
            {
                birdEyeView = factory (*owner.getDocument());

                if (birdEyeView != nullptr)
                {
                    birdEyeView->sendLookAndFeelChange();
                    addAndMakeVisible (birdEyeView.get());
                }
            }
        }

        resized();
    }

    int TablatureViewport::getBottomBarHeight()
    {
        const auto t = getNormalThickness();
        return isToolbarVisible() ? (int) std::lround ((float) t * bottomRowScale) : t;
    }

    bool TablatureViewport::isBottomBarShown()
    {
        return getHorizontalScrollBar().isVisible() || isToolbarVisible() || birdEyeView != nullptr;
    }

    void TablatureViewport::resized()
    {
        const auto wanted = getBottomBarHeight();
        const bool rowWanted = isToolbarVisible() || birdEyeView != nullptr;
        auto& bar = getHorizontalScrollBar();

        // The bottom row is reserved by the horizontal bar's place: it stays put while the row
        // is wanted, at the row's height.
        bar.setAutoHide (! rowWanted);

        if (getScrollBarThickness() != wanted)
            setScrollBarThickness (wanted);   // lays the viewport out again

        if (rowWanted && ! isHorizontalScrollBarShown())
            setScrollBarsShown (isVerticalScrollBarShown(), true, false, false);

        juce::Viewport::resized();
        updateBottomRow();
    }

    void TablatureViewport::updateBottomRow()
    {
        if (placing)
            return;

        const juce::ScopedValueSetter<bool> guard (placing, true);
        const auto t = getNormalThickness();
        const auto c = getBottomBarHeight();
        auto& hbar = getHorizontalScrollBar();
        const auto vbarWidth = getVerticalScrollBar().isVisible() ? getScrollBarThickness() : 0;
        const bool rowShown = isToolbarVisible() || birdEyeView != nullptr || hbar.isVisible();
        auto row = juce::Rectangle<int> (0, getHeight() - c, juce::jmax (0, getWidth() - vbarWidth), c);

        if (! rowShown)
            return;

        // The bar keeps the row's place; it shows only while there is something to scroll.
        if (hbar.isVisible() && hbar.getCurrentRangeSize() >= hbar.getMaximumRangeLimit() - hbar.getMinimumRangeLimit())
            hbar.setVisible (false);

        if (isToolbarVisible())
        {
            const auto n = toolbar->getShownButtonCount();
            const auto w = juce::jmin (row.getWidth(), c * n + c * (n + 1) / 2);
            toolbar->setBounds (row.removeFromLeft (w));
            toolbar->setSeparator (hbar.isVisible() || birdEyeView != nullptr);
        }

        if (birdEyeView != nullptr)
        {
            birdEyeView->setBounds (row);
            hbar.setVisible (false);
        }
        else if (hbar.isVisible())
        {
            hbar.setBounds (row.withTrimmedTop (juce::jmax (0, c - juce::jmin (c, t))));
        }
    }

    void TablatureViewport::lookAndFeelChanged()
    {
        if (birdEyeView != nullptr)
            birdEyeView->sendLookAndFeelChange();

        resized();
    }

    void TablatureViewport::visibleAreaChanged (const juce::Rectangle<int>& area)
    {
        if (area.getHeight() != lastArea.getHeight() && isNotify())
            if (auto* doc = owner.getDocument())
                doc->getEditorManager().postUpdateEvent (14, 0, true);

        lastArea = area;
        EditorViewport::visibleAreaChanged (area);
        updateBottomRow();
    }

    void TablatureViewport::componentMovedOrResized (juce::Component& c, bool wasMoved, bool wasResized)
    {
        juce::Viewport::componentMovedOrResized (c, wasMoved, wasResized);
        updateBottomRow();
    }
}
