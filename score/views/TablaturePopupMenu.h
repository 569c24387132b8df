#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;

    /** The score's two-piece context menu: a small modal strip of command buttons (semitone up
        and down, the seven note values) just above the mouse, and below it an ordinary command
        menu. Both run commands by id through the document's command manager; closing either
        closes both.

        Commands that the command manager refuses when the strip opens (not registered, not in
        the current mask, refused while playing or while editing is off) get no button.

        Message thread only.
    */
    class TablaturePopupMenu : public juce::Component,
                               private juce::Button::Listener
    {
    public:
        /** A command message with this id dismisses the strip. */
        static constexpr int dismissCommandId = 0x6287229;

        /** The space kept above and below the strip for the command menu's target area. */
        static constexpr int borderSize = 8;

        /** Builds and shows the strip and the menu for the owner, and returns when the strip
            is dismissed, with its modal result (0 when no strip was made). */
        static int show (juce::Component& owner, SongDoc& document);

        /** The strips currently shown. */
        static std::vector<TablaturePopupMenu*>& getActiveStrips();

        TablaturePopupMenu (juce::Component& owner, SongDoc& document, const juce::PopupMenu::Options& options);
        ~TablaturePopupMenu() override;

        /** Adds the strip's buttons, in order. */
        virtual void buildButtons();

        /** Fills the command menu shown below the strip. */
        virtual void fillMenu (juce::PopupMenu& menu);

        /** Places the buttons left to right within the maximum size; gives the size taken. */
        virtual void layoutButtons (int maxWidth, int maxHeight, int& width, int& height);

        /** Called after a button ran its command; nothing here. */
        virtual void onButtonClicked (juce::Button&)                    {}

        /** Adds the button for the command when the command manager has it available; deletes
            it otherwise. */
        void addCommandButton (int commandId, juce::Button* button);

        /** Ends the modal state (result 0) and closes the command menu; once only. */
        void dismiss();

        /** Sets the size, adds the strip to its parent or the desktop and opens the command menu. */
        void prepareAndShow();

        /** The bounds for a target rectangle (screen coordinates without a parent). */
        juce::Rectangle<int> calculatePosition (juce::Rectangle<int> target);

        /** The command menu closed. */
        void menuFinished (int result);

        const std::vector<juce::Button*>& getButtons() const noexcept   { return buttons; }
        /** The command id each button runs, in button order. */
        const std::vector<int>& getButtonCommands() const noexcept      { return buttonCommands; }
        bool isDismissed() const noexcept                               { return dismissed; }

        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void handleCommandMessage (int commandId) override;
        void inputAttemptWhenModal() override                           {}

    private:
        class CompletionCallback;

        void buttonClicked (juce::Button*) override;
        void runCommand (int commandId);

        juce::Component& owner;
        SongDoc& document;
        juce::PopupMenu::Options options;
        juce::Component* parentComponent = nullptr;
        juce::Rectangle<int> windowPos;
        bool dismissed = false;
        bool menuClosed = false;
        juce::uint32 windowCreationTime = 0;
        std::vector<juce::Button*> buttons;
        std::vector<int> buttonCommands;
        std::vector<std::unique_ptr<juce::Button>> ownedButtons;

        JUCE_DECLARE_WEAK_REFERENCEABLE (TablaturePopupMenu)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablaturePopupMenu)
    };
}
