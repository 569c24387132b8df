#include "ui/FullClientDialog.h"

#include "app/AppBase.h"
#include "ui/ClientWndBase.h"
#include "ui/FrameWndBase.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/CallOutDialog.h"
#include "ui/IDraggableComponent.h"

namespace cmn
{
    namespace
    {
        constexpr int fullClientCrossIcon = 64;

        BaseLookAndFeel& fullClientLook (juce::Component& c)
        {
            if (auto* base = dynamic_cast<BaseLookAndFeel*> (&c.getLookAndFeel()))
                return *base;

            return getAppLookAndFeel();
        }
    }

    FullClientDialog::FullClientDialog (juce::Component& parent, const juce::String& title,
                                        juce::Component* contentToOwn, Options opts)
        : juce::Component (title), content (contentToOwn), options (opts)
    {
        setOpaque (false);
        constrainer.setMinimumOnscreenAmounts (0x10000, 0x10000, 0x10000, 0x10000);
        titleHeight = juce::roundToInt (1.4f * fullClientLook (parent).getBoldFont().getHeight());
        parent.addChildComponent (this);

        dismissButton = std::make_unique<SvgDrawableButton> (fullClientCrossIcon, 0.3f, juce::DrawableButton::ImageFitted,
                                                             1.0f, false);
        dismissButton->setTooltip ("Dismiss");
        dismissButton->addListener (this);
        dismissButton->setWantsKeyboardFocus (false);

        if (options.dismissButtonShown)
            dismissButton->setVisible (true);

        addChildComponent (dismissButton.get());

        if (content != nullptr)
            addAndMakeVisible (content.get());

        setBounds (0, 0, parent.getWidth(), parent.getHeight());
        lastSize = getBounds();

        if (content != nullptr)
        {
            content->centreWithSize (content->getWidth(), content->getHeight());
            limitContentPosition();
        }

        layOutFrame();
        setAlwaysOnTop (true);
        setVisible (true);

        if (content != nullptr && content->isShowing())
            content->grabKeyboardFocus();
    }

    FullClientDialog::~FullClientDialog()
    {
        setVisible (false);

        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);

        shadow = {};
        dismissButton.reset();
        content.reset();
    }

    juce::Component::SafePointer<FullClientDialog> FullClientDialog::launch (juce::Component& parent, const juce::String& title,
                                                                             juce::Component* newContent, bool dismissButtonShown,
                                                                             bool dismissOnOutsideClick, float veil)
    {
        if (newContent == nullptr)
            return {};

        Options opts;
        opts.veil = veil;
        opts.dismissButtonShown = dismissButtonShown;
        opts.dismissOnOutsideClick = dismissOnOutsideClick;

        auto* callback = new Callback (std::make_unique<FullClientDialog> (parent, title, newContent, opts));
        auto* dialog = callback->getDialog();

        newContent->setVisible (true);
        dialog->setVisible (true);

        if (newContent->isShowing())
            newContent->grabKeyboardFocus();

        dialog->setBounds (0, 0, parent.getWidth(), parent.getHeight());
        dialog->enterModalState (dialog->isShowing(), callback, false);
        return dialog;
    }

    void FullClientDialog::dismiss (juce::Component* dialog)
    {
        if (dialog != nullptr)
            dialog->postCommandMessage (dismissCommandId);
    }

    void FullClientDialog::closeModal (juce::Component* component, int result)
    {
        if (component == nullptr)
            return;

        if (auto* window = dynamic_cast<juce::DialogWindow*> (component))
        {
            window->exitModalState (result);
            return;
        }

        if (auto* window = component->findParentComponentOfClass<juce::DialogWindow>())
        {
            window->exitModalState (result);
            return;
        }

        auto* callOut = dynamic_cast<CallOutDialog*> (component);

        if (callOut == nullptr)
            callOut = component->findParentComponentOfClass<CallOutDialog>();

        if (callOut != nullptr)
        {
            CallOutDialog::dismiss (callOut);
            return;
        }

        auto* fullClient = dynamic_cast<FullClientDialog*> (component);

        if (fullClient == nullptr)
            fullClient = component->findParentComponentOfClass<FullClientDialog>();

        if (fullClient != nullptr)
            dismiss (fullClient);
    }

    //==============================================================================
    void FullClientDialog::limitContentPosition()
    {
        if (content == nullptr)
            return;

        content->setTopLeftPosition (juce::jmax (minimumContentPosition, content->getX()),
                                     juce::jmax (minimumContentPosition, content->getY()));
    }

    void FullClientDialog::updateFrameArea()
    {
        if (content == nullptr)
            return;

        auto c = content->getBounds();
        juce::Rectangle<int> area (c.getX() - 20, c.getY() - titleHeight - 20, c.getWidth() + 40, titleHeight + c.getHeight() + 40);

        if (area.getWidth() != frameArea.getWidth() || area.getHeight() != frameArea.getHeight())
            shadow = {};

        frameArea = area;
    }

    void FullClientDialog::layOutFrame()
    {
        updateFrameArea();

        if (content == nullptr)
            return;

        auto c = content->getBounds();
        const auto t = titleHeight;
        const auto w = juce::jmax (0, c.getWidth());
        const auto e = juce::roundToInt (1.8f * (float) t);
        dismissButton->setBounds (c.getX() + w - juce::jmin (w, e), c.getY() - t, juce::jmax (e, 0), juce::jmax (0, t));

        repaint();
        outline.clear();
        outline.addRoundedRectangle ((float) c.getX() - 4.5f, (float) (c.getY() - t) - 4.5f,
                                     juce::jmax (0.0f, (float) c.getWidth() + 9.0f),
                                     juce::jmax (0.0f, (float) (t + c.getHeight()) + 9.0f), 9.0f);
    }

    void FullClientDialog::resized()
    {
        if (getBounds() != juce::Rectangle<int> (0, 0, lastSize.getWidth(), lastSize.getHeight()) && content != nullptr)
        {
            lastSize = getBounds();
            content->centreWithSize (content->getWidth(), content->getHeight());
            limitContentPosition();
        }

        layOutFrame();
    }

    void FullClientDialog::childBoundsChanged (juce::Component* child)
    {
        if (child != nullptr && child == content.get())
        {
            limitContentPosition();
            layOutFrame();
        }
    }

    void FullClientDialog::paint (juce::Graphics& g)
    {
        auto& lf = fullClientLook (*this);

        if (options.veil > 0.0f)
            g.fillAll (juce::Colour (0x808080).withAlpha ((juce::uint8) 64));

        updateFrameArea();

        if (shadow.isNull() && frameArea.getWidth() > 0 && frameArea.getHeight() > 0)
        {
            shadow = juce::Image (juce::Image::ARGB, frameArea.getWidth(), frameArea.getHeight(), true);
            juce::Graphics sg (shadow);
            juce::Path p;
            p.addRoundedRectangle (10.0f, 10.0f, (float) frameArea.getWidth() - 20.0f, (float) frameArea.getHeight() - 20.0f, 12.0f);
            juce::DropShadow (lf.shadowColour, 10, { 0, 2 }).drawForPath (sg, p);
        }

        if (! g.getClipBounds().isEmpty() && shadow.isValid())
            g.drawImageAt (shadow, frameArea.getX(), frameArea.getY());

        g.setColour (lf.windowBackgroundColour);
        g.fillPath (outline);

        if (titleHeight > 0 && content != nullptr)
        {
            auto c = content->getBounds();
            auto area = juce::Rectangle<int> (c.getX(), c.getY() - titleHeight, juce::jmax (0, c.getWidth()), titleHeight)
                            .withRight (dismissButton->getX());
            g.setColour (lf.textColour);
            g.setFont (lf.getFont());
            g.drawFittedText (getName(), area, juce::Justification::centred, 1, 0.0f);
        }

        g.setColour (lf.outlineColour);
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }

    //==============================================================================
    void FullClientDialog::mouseDown (const juce::MouseEvent& e)
    {
        updateFrameArea();

        if (frameArea.contains (e.getPosition()) && content != nullptr)
        {
            dragger.startDraggingComponent (content.get(), e.getEventRelativeTo (content.get()));
            dragging = true;
        }
        else if (isDismissing())
        {
            dismiss (this);
        }
        else
        {
            juce::ModalComponentManager::getInstance()->bringModalComponentsToFront (true);
        }
    }

    void FullClientDialog::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragging && content != nullptr)
            dragger.dragComponent (content.get(), e.getEventRelativeTo (content.get()), &constrainer);
    }

    void FullClientDialog::mouseUp (const juce::MouseEvent&)     { dragging = false; }
    void FullClientDialog::mouseExit (const juce::MouseEvent&)   { dragging = false; }

    bool FullClientDialog::keyPressed (const juce::KeyPress& key)
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey)
        {
            inputAttemptWhenModal();
            return true;
        }

        return false;
    }

    void FullClientDialog::handleCommandMessage (int commandId)
    {
        if (commandId == dismissCommandId)
        {
            exitModalState (0);
            setVisible (false);
        }
    }

    bool FullClientDialog::canModalEventBeSentToComponent (const juce::Component* target)
    {
        if (dynamic_cast<const juce::AlertWindow*> (target) != nullptr
            || dynamic_cast<const CallOutDialog*> (target) != nullptr
            || dynamic_cast<const IDraggableComponent*> (target) != nullptr)
            return true;

        return isDismissing() && dynamic_cast<const FrameWndBase*> (target) != nullptr;
    }

    void FullClientDialog::inputAttemptWhenModal()
    {
        if (isDismissing())
            dismiss (this);
        else
            juce::ModalComponentManager::getInstance()->bringModalComponentsToFront (true);
    }

    void FullClientDialog::buttonClicked (juce::Button* b)
    {
        if (b == dismissButton.get())
            dismiss (this);
    }
}

//==============================================================================
void cmn::FullClientDialog::installAppHook()
{
    AppBase::FullClientDialogFactory factory;
    factory.launch = [] (juce::Component& client, const juce::String& title, juce::Component* content,
                         bool dismissButtonShown, bool dismissOnOutsideClick, float veil) -> juce::Component*
    {
        return launch (client, title, content, dismissButtonShown, dismissOnOutsideClick, veil).getComponent();
    };

    AppBase::setFullClientDialogFactory (std::move (factory));
}
