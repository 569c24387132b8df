#pragma once

#include "ui/AppLabel.h"
#include "ui/LobbyPageBase.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace cmn
{
    /** The "Shortcut keys" settings page: every command the page includes, grouped by category,
        with its keys; keys are added, changed and removed in the application command manager's
        key mappings, which take effect at once. Which categories are open is kept in the main
        settings. Subclasses choose the commands through the virtual operations.

        Message thread only.
    */
    class LobbyKeyMappingPage : public LobbyPageBase
    {
    public:
        class ShortcutKeysEditor;

        /** The settings key prefix of a category's openness. */
        static constexpr const char* opennessKeyPrefix = "key.mapping.openness.";

        LobbyKeyMappingPage (int id, LobbyViewBase* view);
        ~LobbyKeyMappingPage() override;

        //==============================================================================
        /** Fills commandList with the application's commands when it is empty. */
        virtual void prepareCommandList();
        virtual bool shouldCommandBeIncluded (juce::CommandID);
        virtual bool isCommandReadOnly (juce::CommandID);
        virtual juce::String getDescriptionForKeyPress (const juce::KeyPress&);
        virtual juce::StringArray getCommandCategories();
        virtual juce::Array<juce::CommandID> getCommandsInCategory (const juce::String& categoryName);
        virtual juce::String getNameOfCommand (juce::CommandID);

        /** The settings key of a category's openness: the category in lower case, blanks as "_". */
        static juce::String getOpennessKey (const juce::String& categoryName);

        ShortcutKeysEditor* getEditor() const noexcept      { return editor.get(); }
        juce::KeyPressMappingSet& getKeyMappings() const noexcept { return keyMappings; }

        /** While a scope lives, the base operations answer from one pass over the command manager's
            commands instead of a search each: the tree asks about every command of every category
            on each rebuild. The answers are the same. */
        class CommandLookupScope
        {
        public:
            explicit CommandLookupScope (LobbyKeyMappingPage&);
            ~CommandLookupScope();

        private:
            LobbyKeyMappingPage& page;
            JUCE_DECLARE_NON_COPYABLE (CommandLookupScope)
        };

        void parentHierarchyChanged() override;
        void resized() override;

    protected:
        juce::Array<juce::CommandID> commandList;

    private:
        std::unique_ptr<ShortcutKeysEditor> editor;
        juce::KeyPressMappingSet& keyMappings;
        juce::SortedSet<juce::CommandID> sortedCommandList;
        int sortedCommandListSize = -1;

        struct CommandIndex
        {
            juce::StringArray categories;
            std::vector<juce::Array<juce::CommandID>> commandsByCategory;
            std::unordered_map<juce::String, int> categoryIndex;
            std::unordered_map<juce::CommandID, int> flagsById;
        };

        std::unique_ptr<CommandIndex> commandIndex;

        juce::ApplicationCommandManager& getCommandManager() const;
        bool isInCommandList (juce::CommandID);
        bool getCommandFlags (juce::CommandID, int& flags);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyKeyMappingPage)
    };

    //==============================================================================
    /** The tree of categories and commands with their key buttons, and the reset button under it. */
    class LobbyKeyMappingPage::ShortcutKeysEditor : public juce::Component
    {
    public:
        class TopLevelItem;
        class CategoryItem;
        class MappingItem;
        class ItemComponent;
        class ChangeKeyButton;

        ShortcutKeysEditor (LobbyKeyMappingPage& page, juce::KeyPressMappingSet& keyMappings);
        ~ShortcutKeysEditor() override;

        LobbyKeyMappingPage& page;
        juce::KeyPressMappingSet& keyMappings;
        juce::TreeView tree;
        juce::TextButton resetButton { "Reset to defaults" };
        std::unique_ptr<juce::Drawable> addKeyIcon;

        TopLevelItem& getTopLevelItem() const noexcept  { return *treeItem; }

        /** The summed height of the rows shown (every row whose ancestors are open). */
        int getVisibleRowsHeight() const;

        /** The rows' height. */
        static int getRowHeight();

        /** The rows' height as the tree items report it, kept from the look-and-feel. */
        int getItemRowHeight() const noexcept           { return rowHeight; }

        /** True while the tree is rebuilt: the layout runs once at its end. */
        bool isRebuilding() const noexcept              { return rebuilding; }
        void setRebuilding (bool b) noexcept            { rebuilding = b; }

        void parentHierarchyChanged() override;
        void lookAndFeelChanged() override;
        void resized() override;

    private:
        std::unique_ptr<TopLevelItem> treeItem;
        int rowHeight = 0;
        bool rebuilding = false;

        void loadIcon();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutKeysEditor)
    };

    //==============================================================================
    class LobbyKeyMappingPage::ShortcutKeysEditor::TopLevelItem : public juce::TreeViewItem,
                                                                  public juce::Button::Listener,
                                                                  public juce::ChangeListener
    {
    public:
        explicit TopLevelItem (ShortcutKeysEditor& owner);
        ~TopLevelItem() override;

        /** Rebuilds the categories from the key mappings, keeping which are open. */
        void rebuild();

        bool mightContainSubItems() override                { return true; }
        juce::String getUniqueName() const override         { return "keys"; }
        void itemOpennessChanged (bool) override            { if (! owner.isRebuilding()) owner.resized(); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override     { rebuild(); }
        void buttonClicked (juce::Button*) override;

    private:
        ShortcutKeysEditor& owner;

        void storeOpenness();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopLevelItem)
    };

    class LobbyKeyMappingPage::ShortcutKeysEditor::CategoryItem : public juce::TreeViewItem
    {
    public:
        CategoryItem (ShortcutKeysEditor& owner, const juce::String& categoryName);

        const juce::String categoryName;

        /** The commands to show at the first opening, when the caller has them already. */
        juce::Array<juce::CommandID> knownCommands;
        bool commandsKnown = false;

        bool mightContainSubItems() override                { return true; }
        juce::String getUniqueName() const override         { return categoryName + "_cat"; }
        int getItemHeight() const override                  { return owner.getItemRowHeight(); }
        void paintItem (juce::Graphics&, int width, int height) override;
        void itemOpennessChanged (bool isNowOpen) override;

    private:
        ShortcutKeysEditor& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoryItem)
    };

    class LobbyKeyMappingPage::ShortcutKeysEditor::MappingItem : public juce::TreeViewItem
    {
    public:
        MappingItem (ShortcutKeysEditor& owner, juce::CommandID commandID);

        const juce::CommandID commandID;

        bool mightContainSubItems() override                { return false; }
        juce::String getUniqueName() const override         { return juce::String (commandID) + "_id"; }
        int getItemHeight() const override                  { return owner.getItemRowHeight(); }
        void itemOpennessChanged (bool) override            { if (! owner.isRebuilding()) owner.resized(); }
        std::unique_ptr<juce::Component> createItemComponent() override;

    private:
        ShortcutKeysEditor& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingItem)
    };

    /** The row of one command: its name and its key buttons (at most three keys, then the add button). */
    class LobbyKeyMappingPage::ShortcutKeysEditor::ItemComponent : public juce::Component
    {
    public:
        ItemComponent (ShortcutKeysEditor& owner, juce::CommandID commandID);
        ~ItemComponent() override;

        const juce::CommandID commandID;

        int getNumButtons() const noexcept                  { return keyChangeButtons.size(); }
        ChangeKeyButton* getButton (int index) const noexcept { return keyChangeButtons[index]; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        ShortcutKeysEditor& owner;
        juce::OwnedArray<ChangeKeyButton> keyChangeButtons;

        void addKeyButton (const juce::String& description, int index, bool readOnly);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemComponent)
    };

    /** A key of a command (keyNum 0 to 2), or the button that adds one (keyNum -1). */
    class LobbyKeyMappingPage::ShortcutKeysEditor::ChangeKeyButton : public juce::Button
    {
    public:
        class KeyEntryWindow;

        ChangeKeyButton (ShortcutKeysEditor& owner, juce::CommandID commandID, const juce::String& keyName, int keyNum);
        ~ChangeKeyButton() override;

        const juce::CommandID commandID;
        const int keyNum;

        /** Opens the window that captures the new key. */
        void assignNewKey();

        /** Gives the key to this button's command at its index; a key another command holds moves
            only when doNotAsk is set or the user confirms. An invalid key does nothing. */
        void setNewKey (const juce::KeyPress& key, bool doNotAsk);

        /** Runs the key menu's choice: 1 changes the key, 2 removes it. */
        void menuItemChosen (int result);

        ShortcutKeysEditor& getOwner() const noexcept       { return owner; }

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void clicked() override;

    private:
        ShortcutKeysEditor& owner;

        JUCE_DECLARE_WEAK_REFERENCEABLE (ChangeKeyButton)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeKeyButton)
    };

    /** Captures a key combination; OK hands it to the button once the dialog has closed. */
    class LobbyKeyMappingPage::ShortcutKeysEditor::ChangeKeyButton::KeyEntryWindow : public juce::Component,
                                                                                     public juce::Button::Listener
    {
    public:
        KeyEntryWindow (ShortcutKeysEditor& owner, ChangeKeyButton& button);
        ~KeyEntryWindow() override;

        /** How long after the dialog closed the key is assigned. */
        static constexpr int assignDelayMs = 100;

        juce::KeyPress lastPress;
        AppLabel messageLabel { {}, "Please press a key combination now..." };
        juce::TextButton okButton { "OK" };

        /** Lays out a message label and a button as the key windows do. */
        static void layOut (juce::Component& window, juce::Component& label, juce::Component& button);

        void paint (juce::Graphics&) override;
        void resized() override;
        bool keyPressed (const juce::KeyPress&) override;
        bool keyStateChanged (bool) override                { return true; }
        void buttonClicked (juce::Button*) override;

    private:
        ShortcutKeysEditor& owner;
        juce::WeakReference<ChangeKeyButton> button;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyEntryWindow)
    };
}
