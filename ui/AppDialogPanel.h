#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

namespace cmn
{
    /** The content of small command dialogs: a row of standard buttons chosen by flags, centred
        below the dialog's own content, with the buttons and the Return key routed to overridable
        handlers. A button that closes the dialog closes whatever dialog holds the panel. */
    class AppDialogPanel : public juce::Component,
                           public juce::Button::Listener
    {
    public:
        enum StandardButtons : unsigned
        {
            okButton = 1, applyButton = 2, resetButton = 4, clearButton = 8, cancelButton = 16, closeButton = 32
        };

        AppDialogPanel (const juce::String& componentName, unsigned standardButtons);
        ~AppDialogPanel() override;

        virtual int getPreferredWidth()                                 { return 300; }

        /** Places the content for the width; answers the content's size. */
        virtual std::pair<int, int> layoutContent (int width)           { return { width, 0 }; }

        virtual bool isInputValid()                                     { return true; }
        virtual void onOk()                                             {}
        virtual void onApply()                                          {}
        virtual void onReset()                                          {}
        virtual void onClear()                                          {}
        virtual void onCancel()                                         {}

        /** Lays out content and buttons for the width; answers the panel's size. */
        std::pair<int, int> getMinimumButtonsWidth (int width);

        /** Sizes the panel for its preferred width, keeping its position. */
        void updateSize();

        bool isLaidOut() const noexcept                                 { return laidOut; }
        juce::TextButton* getDefaultButton() const noexcept             { return defaultButton; }
        const juce::Array<juce::TextButton*>& getButtonRow() const noexcept { return buttonRow; }

        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;

    protected:
        bool laidOut = false;

    private:
        std::unique_ptr<juce::TextButton> ok, apply, reset, clear, cancel, close;
        juce::TextButton* defaultButton = nullptr;
        juce::Array<juce::TextButton*> buttonRow;

        std::unique_ptr<juce::TextButton> addStandardButton (const juce::String& text);
        void closeDialog();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppDialogPanel)
    };
}
