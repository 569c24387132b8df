#pragma once

#include "ui/SvgDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** A small modal bubble that shows a content component beside the area it belongs to, with an
        arrow pointing at it, an optional title line with a dismiss button, and dragging by the body.
        It closes on a click outside, Escape, the dismiss button or the minimising of the main
        window. With an empty target it opens centred in its available area, without an arrow.

        Message thread only.
    */
    class CallOutDialog : public juce::Component,
                          private juce::Timer,
                          public juce::Button::Listener
    {
    public:
        /** Owns the content of a call-out opened by launchAsync, and the dialog; watches the main
            window and dismisses the call-out when it is minimised. */
        class Callback : public juce::ModalComponentManager::Callback,
                         private juce::Timer
        {
        public:
            Callback (const juce::String& title, juce::Component* content, juce::Rectangle<int> target, juce::Component* parent);
            ~Callback() override;

            void modalStateFinished (int) override      { stopTimer(); }
            CallOutDialog& getDialog() noexcept         { return *dialog; }
            void start()                                { startTimer (200); }

        private:
            std::unique_ptr<juce::Component> content;
            std::unique_ptr<CallOutDialog> dialog;

            void timerCallback() override;
        };

        static constexpr int dismissCommandId = 0x3E83B04B;
        static constexpr int desktopClickGuardMs = 500;

        /** The content is not owned. With a parent the call-out is placed inside it; without one it
            goes on the desktop. */
        CallOutDialog (const juce::String& title, juce::Component& content, juce::Rectangle<int> targetArea,
                       juce::Component* parent);
        ~CallOutDialog() override;

        /** Opens a call-out that owns the content and deletes itself when it closes. */
        static void launchAsync (const juce::String& title, juce::Component* content, juce::Rectangle<int> targetArea,
                                 juce::Component* parent);

        /** Opens a help call-out with the text beside the target's screen bounds (centred on the
            screen without a target). */
        static void showHelp (const juce::String& text, juce::Component* target);

        /** Posts the dismiss command; nothing happens when the dialog is gone when it arrives. */
        static void dismiss (juce::Component* dialog);

        /** Places the dialog for the target area in the available area. */
        void updatePosition (juce::Rectangle<int> targetArea, juce::Rectangle<int> availableArea);

        int getBorderSize() const noexcept                          { return juce::jmax (20, (int) arrowSize); }
        int getTitleHeight() const noexcept                         { return titleHeight; }
        juce::Point<float> getArrowTip() const noexcept             { return arrowTip; }
        bool hasArrow() const noexcept                              { return arrowShown; }
        bool areOutsideClicksSuppressed() const noexcept            { return outsideClicksSuppressed; }
        void setClicksAlwaysConsumed (bool b) noexcept              { clicksAlwaysConsumed = b; }
        SvgDrawableButton& getDismissButton() noexcept              { return *dismissButton; }
        juce::Component& getContent() noexcept                      { return content; }

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        bool hitTest (int x, int y) override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void moved() override;
        void childBoundsChanged (juce::Component*) override;
        void handleCommandMessage (int commandId) override;
        bool canModalEventBeSentToComponent (const juce::Component*) override;
        void inputAttemptWhenModal() override;
        void buttonClicked (juce::Button*) override;

    private:
        float arrowSize = 16.0f;
        juce::Component& content;
        juce::Path outline;
        juce::Point<float> arrowTip;
        juce::Rectangle<int> availableArea, targetArea;
        juce::Image background;
        bool clicksAlwaysConsumed = false;
        int titleHeight = 0;
        std::unique_ptr<SvgDrawableButton> dismissButton;
        juce::ComponentDragger dragger;
        juce::ComponentBoundsConstrainer constrainer;
        bool outsideClicksSuppressed = false;
        juce::Component::SafePointer<CallOutDialog> outerCallOut;
        bool arrowShown = false;

        void timerCallback() override;
        void rebuildOutline();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallOutDialog)
    };
}
