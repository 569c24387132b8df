#pragma once

#include "ui/SvgDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** A modal form shown inside its parent (the main client window) instead of in a native window:
        it covers the parent, optionally greys it, and draws a rounded frame with a shadow, a title
        line and an optional dismiss button around the content, which can be dragged by the frame.

        Dismissal always goes through a posted command message. Message thread only.
    */
    class FullClientDialog : public juce::Component,
                             public juce::Button::Listener
    {
    public:
        struct Options
        {
            float veil = 0.25f;             ///< above 0: the whole dialog is greyed (with a fixed strength)
            bool dismissButtonShown = true;
            bool dismissOnOutsideClick = true;
        };

        /** Owns the dialog; the modal manager deletes it when the modal state ends. */
        class Callback : public juce::ModalComponentManager::Callback
        {
        public:
            explicit Callback (std::unique_ptr<FullClientDialog> d) : dialog (std::move (d)) {}
            void modalStateFinished (int) override {}
            FullClientDialog* getDialog() const noexcept   { return dialog.get(); }

        private:
            std::unique_ptr<FullClientDialog> dialog;
        };

        static constexpr int dismissCommandId = 0x3E93FE4B;
        static constexpr int minimumContentPosition = 20;

        /** The content is owned by the dialog. */
        FullClientDialog (juce::Component& parent, const juce::String& title, juce::Component* content, Options);
        ~FullClientDialog() override;

        /** Shows the content modally over the parent; null (and nothing shown) for a null content. */
        static juce::Component::SafePointer<FullClientDialog> launch (juce::Component& parent, const juce::String& title,
                                                                      juce::Component* content, bool dismissButtonShown,
                                                                      bool dismissOnOutsideClick, float veil);

        /** Makes this dialog the one that cmn::AppBase::showFullClientDialog shows. */
        static void installAppHook();

        /** Posts the dismiss command; nothing happens when the dialog is gone when it arrives. */
        static void dismiss (juce::Component* dialog);

        /** Closes the dialog that holds the component, looking outwards: a dialog window ends its
            modal state with the result; else a call-out, else a full-client dialog is dismissed. */
        static void closeModal (juce::Component* component, int result);

        juce::Component* getContent() const noexcept                { return content.get(); }
        const Options& getOptions() const noexcept                  { return options; }
        int getTitleHeight() const noexcept                         { return titleHeight; }
        juce::Rectangle<int> getFrameArea() const noexcept          { return frameArea; }
        SvgDrawableButton& getDismissButton() noexcept              { return *dismissButton; }
        bool isDismissing() const noexcept                          { return options.dismissButtonShown && options.dismissOnOutsideClick; }

        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void childBoundsChanged (juce::Component*) override;
        void handleCommandMessage (int commandId) override;
        bool canModalEventBeSentToComponent (const juce::Component*) override;
        void inputAttemptWhenModal() override;
        void buttonClicked (juce::Button*) override;

    private:
        std::unique_ptr<juce::Component> content;
        juce::Rectangle<int> frameArea;
        juce::Rectangle<int> lastSize;
        std::unique_ptr<SvgDrawableButton> dismissButton;
        Options options;
        int titleHeight = 0;
        juce::Path outline;
        juce::Image shadow;
        bool dragging = false;
        juce::ComponentDragger dragger;
        juce::ComponentBoundsConstrainer constrainer;

        void limitContentPosition();
        void updateFrameArea();
        void layOutFrame();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FullClientDialog)
    };
}
