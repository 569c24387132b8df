#include "ui/CallOutDialog.h"

#include "app/AppBase.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/HelpCalloutComp.h"
#include "ui/IDraggableComponent.h"

#include <cmath>
#include <limits>

namespace cmn
{
    namespace
    {
        constexpr int callOutCrossIcon = 64;

        BaseLookAndFeel& callOutLook (juce::Component& c)
        {
            if (auto* base = dynamic_cast<BaseLookAndFeel*> (&c.getLookAndFeel()))
                return *base;

            return getAppLookAndFeel();
        }

        bool anyAlwaysOnTopWindow()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isAlwaysOnTop() && c->isVisible())
                    return true;

            return false;
        }
    }

    //==============================================================================
    CallOutDialog::CallOutDialog (const juce::String& title, juce::Component& contentToShow,
                                  juce::Rectangle<int> target, juce::Component* parent)
        : juce::Component (title), content (contentToShow)
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            if (auto* outer = dynamic_cast<CallOutDialog*> (modal.getModalComponent (i)))
            {
                outerCallOut = outer;
                outer->outsideClicksSuppressed = true;
                break;
            }
        }

        constrainer.setMinimumOnscreenAmounts (0x10000, 0x10000, 0x10000, 0x10000);
        titleHeight = title.isEmpty() ? 0 : (int) std::round (1.2f * callOutLook (*this).getBoldFont().getHeight());

        addChildComponent (content);

        dismissButton = std::make_unique<SvgDrawableButton> (callOutCrossIcon, 0.25f, juce::DrawableButton::ImageFitted,
                                                             1.0f, false);
        dismissButton->setTooltip ("Dismiss");
        dismissButton->addListener (this);
        dismissButton->setWantsKeyboardFocus (false);
        addAndMakeVisible (dismissButton.get());

        setOpaque (false);

        if (parent != nullptr)
        {
            parent->addChildComponent (this);
            updatePosition (target, parent->getLocalBounds());
            setVisible (true);
        }
        else
        {
            setAlwaysOnTop (anyAlwaysOnTopWindow());
            auto& displays = juce::Desktop::getInstance().getDisplays();
            juce::Rectangle<int> area;

            if (auto* display = displays.getDisplayForRect (target))
                area = display->userArea;
            else if (auto* primary = displays.getPrimaryDisplay())
                area = primary->userArea;

            updatePosition (target, area);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            outsideClicksSuppressed = true;
            startTimer (desktopClickGuardMs);
        }

        juce::Component::SafePointer<CallOutDialog> self (this);
        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr && self->isShowing())
                self->grabKeyboardFocus();
        });
    }

    CallOutDialog::~CallOutDialog()
    {
        if (outerCallOut != nullptr)
            outerCallOut->outsideClicksSuppressed = false;

        dismissButton.reset();
        background = {};
        outline.clear();
    }

    //==============================================================================
    CallOutDialog::Callback::Callback (const juce::String& title, juce::Component* newContent,
                                       juce::Rectangle<int> target, juce::Component* parent)
        : content (newContent)
    {
        dialog = std::make_unique<CallOutDialog> (title, *content, target, parent);
    }

    CallOutDialog::Callback::~Callback()
    {
        stopTimer();
        dialog.reset();
        content.reset();
    }

    void CallOutDialog::Callback::timerCallback()
    {
        auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());

        if (app == nullptr || dialog == nullptr)
            return;

        if (auto* mainWindow = app->getMainWindow())
        {
            auto* peer = mainWindow->getPeer();

            if (peer == nullptr)
                if (auto* parent = mainWindow->getParentComponent())
                    peer = parent->getPeer();

            if (peer != nullptr && peer->isMinimised())
                dismiss (dialog.get());
        }
    }

    void CallOutDialog::launchAsync (const juce::String& title, juce::Component* newContent,
                                     juce::Rectangle<int> target, juce::Component* parent)
    {
        if (newContent == nullptr)
            return;

        auto* callback = new Callback (title, newContent, target, parent);
        auto& dialog = callback->getDialog();

        dialog.enterModalState (dialog.isShowing(), callback, false);
        newContent->setVisible (true);

        if (newContent->isShowing())
            newContent->grabKeyboardFocus();

        dialog.setVisible (true);
        callback->start();

        auto* peer = dialog.getPeer();

        if (peer == nullptr && parent != nullptr)
            peer = parent->getPeer();

        if (peer != nullptr)
            peer->toFront (true);
    }

    void CallOutDialog::showHelp (const juce::String& text, juce::Component* target)
    {
        launchAsync ({}, new HelpCalloutComp (text), target != nullptr ? target->getScreenBounds() : juce::Rectangle<int>(),
                     nullptr);
    }

    void CallOutDialog::dismiss (juce::Component* dialog)
    {
        if (dialog != nullptr)
            dialog->postCommandMessage (dismissCommandId);
    }

    //==============================================================================
    void CallOutDialog::updatePosition (juce::Rectangle<int> target, juce::Rectangle<int> available)
    {
        targetArea = target;
        availableArea = available;

        const auto b = getBorderSize();
        const auto w = content.getWidth() + 2 * b;
        const auto h = titleHeight + content.getHeight() + 2 * b;

        if (target.getWidth() == 0 && target.getHeight() == 0)
        {
            arrowShown = false;
            setBounds (available.getX() + available.getWidth() / 2 - w / 2,
                       available.getY() + available.getHeight() / 2 - h / 2, w, h);
            return;
        }

        const auto hw = w / 2, hh = h / 2;
        const auto hwr = (float) (hw - 2 * b), hhr = (float) (hh - 2 * b);
        const auto indent = (float) b - arrowSize;
        const auto t = target.toFloat();

        struct Side { juce::Point<float> point; juce::Line<float> line; };
        const Side sides[] =
        {
            { { t.getCentreX(), t.getBottom() }, { -hwr, (float) hh - indent, hwr, (float) hh - indent } },
            { { t.getRight(), t.getCentreY() },  { (float) hw - indent, -hhr, (float) hw - indent, hhr } },
            { { t.getX(), t.getCentreY() },      { -((float) hw - indent), -hhr, -((float) hw - indent), hhr } },
            { { t.getCentreX(), t.getY() },      { -hwr, -((float) hh - indent), hwr, -((float) hh - indent) } },
        };

        auto centres = available.toFloat().reduced ((float) hw, (float) hh);
        centres.setSize (juce::jmax (0.0f, centres.getWidth()), juce::jmax (0.0f, centres.getHeight()));

        float best = 1.0e9f;
        juce::Point<float> bestTip, bestCentre;
        bool found = false;

        for (auto& side : sides)
        {
            const juce::Line<float> line (side.point + side.line.getStart(), side.point + side.line.getEnd());
            const juce::Line<float> constrained (centres.getConstrainedPoint (line.getStart()),
                                                 centres.getConstrainedPoint (line.getEnd()));
            const auto nearest = constrained.findNearestPointTo (t.getCentre());
            auto score = nearest.getDistanceFrom (side.point);

            if (! centres.intersects (line))
                score += 1000.0f;

            if (score < best)
            {
                best = score;
                bestTip = side.point;
                bestCentre = nearest;
                found = true;
            }
        }

        if (! found)
            return;

        arrowShown = true;
        arrowTip = bestTip;
        setBounds ((int) (bestCentre.x - (float) hw), (int) (bestCentre.y - (float) hh), w, h);
    }

    //==============================================================================
    void CallOutDialog::resized()
    {
        const auto b = getBorderSize();
        const auto t = titleHeight;
        content.setTopLeftPosition (b, b + t);

        const auto c = juce::jmax (0, getWidth() - 2 * b);
        const auto e = juce::roundToInt (1.8f * (float) t);
        dismissButton->setBounds (b + c - juce::jmin (c, e), b, juce::jmax (0, e), juce::jmin (juce::jmax (0, getHeight() - 2 * b), t));
        rebuildOutline();
    }

    void CallOutDialog::moved()
    {
        rebuildOutline();
    }

    void CallOutDialog::childBoundsChanged (juce::Component*)
    {
        updatePosition (targetArea, availableArea);
    }

    void CallOutDialog::rebuildOutline()
    {
        repaint();
        background = {};

        const auto b = getBorderSize();
        content.setTopLeftPosition (b, b + titleHeight);
        const juce::Rectangle<float> body ((float) content.getX() - 4.5f, (float) b - 4.5f,
                                           (float) content.getWidth() + 9.0f, (float) (content.getHeight() + titleHeight) + 9.0f);
        outline.clear();

        if (arrowShown)
            outline.addBubble (body, getLocalBounds().toFloat(), arrowTip - getPosition().toFloat(), 9.0f, 0.7f * arrowSize);
        else
            outline.addRoundedRectangle (body, 9.0f);
    }

    bool CallOutDialog::hitTest (int x, int y)
    {
        return outline.contains ((float) x, (float) y, 1.0f);
    }

    void CallOutDialog::paint (juce::Graphics& g)
    {
        auto& lf = callOutLook (*this);

        if (background.isNull() && getWidth() > 0 && getHeight() > 0)
        {
            background = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
            juce::Graphics bg (background);
            juce::DropShadow (lf.shadowColour, 8, { 0, 2 }).drawForPath (bg, outline);
        }

        if (! g.getClipBounds().isEmpty() && background.isValid())
            g.drawImageAt (background, 0, 0);

        g.setColour (lf.windowBackgroundColour);
        g.fillPath (outline);

        if (titleHeight > 0)
        {
            const auto b = getBorderSize();
            auto area = juce::Rectangle<int> (b, b, juce::jmax (0, getWidth() - 2 * b), titleHeight)
                            .withRight (dismissButton->getX());
            g.setColour (lf.textColour);
            g.setFont (lf.getFont());
            g.drawFittedText (getName(), area, juce::Justification::centred, 1, 0.0f);
        }

        g.setColour (lf.outlineColour);
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }

    //==============================================================================
    void CallOutDialog::mouseDown (const juce::MouseEvent& e)
    {
        dragger.startDraggingComponent (this, e);
    }

    void CallOutDialog::mouseDrag (const juce::MouseEvent& e)
    {
        dragger.dragComponent (this, e, &constrainer);
    }

    bool CallOutDialog::keyPressed (const juce::KeyPress& key)
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey)
        {
            inputAttemptWhenModal();
            return true;
        }

        return false;
    }

    void CallOutDialog::handleCommandMessage (int commandId)
    {
        if (commandId == dismissCommandId)
            exitModalState (0);
    }

    bool CallOutDialog::canModalEventBeSentToComponent (const juce::Component* target)
    {
        return dynamic_cast<const juce::AlertWindow*> (target) != nullptr
            || dynamic_cast<const CallOutDialog*> (target) != nullptr
            || dynamic_cast<const IDraggableComponent*> (target) != nullptr;
    }

    void CallOutDialog::inputAttemptWhenModal()
    {
        if (outsideClicksSuppressed)
        {
            juce::ModalComponentManager::getInstance()->bringModalComponentsToFront (true);
            return;
        }

        // The press that got here (a button is down) or, for a key, where the mouse is now.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto onScreen = source.isDragging() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
                                ? source.getLastMouseDownPosition() : source.getScreenPosition();
        const auto mouse = getLocalPoint (nullptr, onScreen).roundToInt() + getPosition();

        if (clicksAlwaysConsumed || targetArea.contains (mouse))
        {
            dismiss (this);
            return;
        }

        exitModalState (0);
        setVisible (false);
    }

    void CallOutDialog::timerCallback()
    {
        outsideClicksSuppressed = false;
        stopTimer();
    }

    void CallOutDialog::buttonClicked (juce::Button* b)
    {
        if (b == dismissButton.get())
            dismiss (this);
    }
}
