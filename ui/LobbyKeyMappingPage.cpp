#include "ui/LobbyKeyMappingPage.h"
#include "app/AppBase.h"
#include "app/BinResManager.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/FullClientDialog.h"

namespace cmn
{
    namespace
    {
        constexpr int addKeyIconId = 138;
        constexpr int maxKeysShown = 3;

        AppBase* getApp()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }

        juce::PropertiesFile* getSettingsFile()
        {
            auto* app = getApp();
            return app != nullptr ? app->getSettings() : nullptr;
        }

        /** The message of the two key windows: one or more lines, centred at the top, never squeezed. */
        void setUpMessageLabel (AppLabel& label)
        {
            label.setJustificationType (juce::Justification::centredTop);
            label.setMinimumHorizontalScale (1.0f);
            label.setWantsKeyboardFocus (false);
        }

        void showInFullClientDialog (const juce::String& title, juce::Component* content)
        {
            std::unique_ptr<juce::Component> owned (content);

            if (auto* app = getApp())
                if (app->showFullClientDialog (title, owned.get(), true, true, 0.25f))
                    owned.release();
        }

        /** Asks whether a key that another command holds moves to the button's command. */
        class AskUserWindow final : public juce::Component,
                                    public juce::Button::Listener
        {
        public:
            using Button = LobbyKeyMappingPage::ShortcutKeysEditor::ChangeKeyButton;

            AskUserWindow (LobbyKeyMappingPage::ShortcutKeysEditor& editor, Button& keyButton,
                           const juce::KeyPress& key, juce::CommandID holder)
                : owner (editor), button (&keyButton), newKey (key), previousCommand (holder)
            {
                setOpaque (true);
                messageLabel.setText (juce::String ("This key is already assigned to the command \"CMDN\"")
                                          .replace ("CMDN", owner.page.getNameOfCommand (previousCommand))
                                          + "\n\n" + "Do you want to re-assign it to this new command instead?",
                                      juce::dontSendNotification);
                setUpMessageLabel (messageLabel);
                addAndMakeVisible (messageLabel);
                reassignButton.setWantsKeyboardFocus (false);
                reassignButton.addListener (this);
                addAndMakeVisible (reassignButton);
                setSize (uiScaleY (40.0f), uiScaleX (10.0f));
            }

            void paint (juce::Graphics& g) override
            {
                g.fillAll (getAppLookAndFeel().windowBackgroundColour);
            }

            void resized() override
            {
                Button::KeyEntryWindow::layOut (*this, messageLabel, reassignButton);
            }

            void buttonClicked (juce::Button*) override
            {
                if (auto* target = button.get())
                    target->setNewKey (newKey, true);

                FullClientDialog::closeModal (this, 1);
            }

        private:
            LobbyKeyMappingPage::ShortcutKeysEditor& owner;
            juce::WeakReference<Button> button;
            AppLabel messageLabel { {}, {} };
            juce::TextButton reassignButton { "Re-assign" };
            const juce::KeyPress newKey;
            const juce::CommandID previousCommand;
        };
    }

    //==============================================================================
    LobbyKeyMappingPage::LobbyKeyMappingPage (int pageId, LobbyViewBase* owner)
        : LobbyPageBase (pageId, owner, "Shortcut keys"),
          keyMappings (*getCommandManager().getKeyMappings())
    {
        setOpaque (false);
    }

    LobbyKeyMappingPage::~LobbyKeyMappingPage()
    {
        editor.reset();
        commandList.clear();
    }

    juce::ApplicationCommandManager& LobbyKeyMappingPage::getCommandManager() const
    {
        if (auto* app = getApp())
            return app->getCommandManager();

        // Without an application there are no commands to show; an empty manager keeps the page usable.
        static juce::ApplicationCommandManager empty;
        return empty;
    }

    juce::String LobbyKeyMappingPage::getOpennessKey (const juce::String& categoryName)
    {
        return opennessKeyPrefix + categoryName.toLowerCase().replaceCharacter (' ', '_');
    }

    void LobbyKeyMappingPage::prepareCommandList()
    {
        if (commandList.isEmpty())
            if (auto* app = getApp())
                app->getAllCommands (commandList);
    }

    bool LobbyKeyMappingPage::isInCommandList (juce::CommandID id)
    {
        // The tree asks for every command of every category on each rebuild: keep a sorted copy.
        if (sortedCommandListSize != commandList.size())
        {
            sortedCommandList.clear();

            for (auto c : commandList)
                sortedCommandList.add (c);

            sortedCommandListSize = commandList.size();
        }

        return sortedCommandList.contains (id);
    }

    LobbyKeyMappingPage::CommandLookupScope::CommandLookupScope (LobbyKeyMappingPage& p) : page (p)
    {
        auto index = std::make_unique<CommandIndex>();
        auto& manager = page.getCommandManager();

        for (int i = 0; i < manager.getNumCommands(); ++i)
        {
            auto* info = manager.getCommandForIndex (i);

            if (info == nullptr)
                continue;

            index->flagsById[info->commandID] = info->flags;
            auto [entry, isNew] = index->categoryIndex.emplace (info->categoryName, index->categories.size());

            if (isNew)
            {
                index->categories.add (info->categoryName);
                index->commandsByCategory.emplace_back();
            }

            index->commandsByCategory[(size_t) entry->second].add (info->commandID);
        }

        page.commandIndex = std::move (index);
    }

    LobbyKeyMappingPage::CommandLookupScope::~CommandLookupScope()
    {
        page.commandIndex.reset();
    }

    bool LobbyKeyMappingPage::getCommandFlags (juce::CommandID id, int& flags)
    {
        if (commandIndex != nullptr)
        {
            const auto found = commandIndex->flagsById.find (id);

            if (found == commandIndex->flagsById.end())
                return false;

            flags = found->second;
            return true;
        }

        auto* info = getCommandManager().getCommandForID (id);

        if (info == nullptr)
            return false;

        flags = info->flags;
        return true;
    }

    bool LobbyKeyMappingPage::shouldCommandBeIncluded (juce::CommandID id)
    {
        int flags = 0;
        return isInCommandList (id) && getCommandFlags (id, flags) && (flags & juce::ApplicationCommandInfo::hiddenFromKeyEditor) == 0;
    }

    bool LobbyKeyMappingPage::isCommandReadOnly (juce::CommandID id)
    {
        int flags = 0;
        return getCommandFlags (id, flags) && (flags & juce::ApplicationCommandInfo::readOnlyInKeyEditor) != 0;
    }

    juce::String LobbyKeyMappingPage::getDescriptionForKeyPress (const juce::KeyPress& key)
    {
        return key.getTextDescription();
    }

    juce::StringArray LobbyKeyMappingPage::getCommandCategories()
    {
        if (commandIndex != nullptr)
            return commandIndex->categories;

        return getCommandManager().getCommandCategories();
    }

    juce::Array<juce::CommandID> LobbyKeyMappingPage::getCommandsInCategory (const juce::String& categoryName)
    {
        if (commandIndex != nullptr)
        {
            const auto found = commandIndex->categoryIndex.find (categoryName);
            return found != commandIndex->categoryIndex.end() ? commandIndex->commandsByCategory[(size_t) found->second]
                                                              : juce::Array<juce::CommandID>();
        }

        return getCommandManager().getCommandsInCategory (categoryName);
    }

    juce::String LobbyKeyMappingPage::getNameOfCommand (juce::CommandID id)
    {
        return getCommandManager().getNameOfCommand (id);
    }

    void LobbyKeyMappingPage::parentHierarchyChanged()
    {
        if (getParentComponent() != nullptr && editor == nullptr)
        {
            editor = std::make_unique<ShortcutKeysEditor> (*this, keyMappings);
            editor->setOpaque (false);
            addAndMakeVisible (*editor);
            resized();
        }
    }

    void LobbyKeyMappingPage::resized()
    {
        if (editor != nullptr)
        {
            const int margin = uiScaleX (0.2f);
            editor->setBounds (uiScaleX (1.7f), margin, juce::jmax (0, uiScaleY (48.6f)), juce::jmax (0, getHeight() - 2 * margin));
        }
    }

    //==============================================================================
    using Editor = LobbyKeyMappingPage::ShortcutKeysEditor;

    Editor::ShortcutKeysEditor (LobbyKeyMappingPage& p, juce::KeyPressMappingSet& mappings)
        : page (p), keyMappings (mappings)
    {
        treeItem = std::make_unique<TopLevelItem> (*this);
        addAndMakeVisible (resetButton);
        resetButton.addListener (treeItem.get());
        addAndMakeVisible (tree);
        tree.setRootItemVisible (false);
        tree.setDefaultOpenness (true);
        tree.setRootItem (treeItem.get());
        tree.setIndentSize (12);
        page.prepareCommandList();
        loadIcon();
    }

    Editor::~ShortcutKeysEditor()
    {
        resetButton.removeListener (treeItem.get());
        tree.setRootItem (nullptr);
        treeItem.reset();
    }

    int Editor::getRowHeight()
    {
        return uiScaleX (1.7f);
    }

    void Editor::loadIcon()
    {
        rowHeight = getRowHeight();
        addKeyIcon = BinResManager::loadSvgDrawableFromResource (addKeyIconId, getAppLookAndFeel().textColour);
    }

    int Editor::getVisibleRowsHeight() const
    {
        std::function<int (juce::TreeViewItem&)> sum = [&] (juce::TreeViewItem& item)
        {
            int total = 0;

            for (int i = 0; i < item.getNumSubItems(); ++i)
            {
                auto* sub = item.getSubItem (i);
                total += sub->getItemHeight();

                if (sub->isOpen())
                    total += sum (*sub);
            }

            return total;
        };

        return treeItem != nullptr && treeItem->isOpen() ? sum (*treeItem) : 0;
    }

    void Editor::parentHierarchyChanged()
    {
        if (treeItem != nullptr)
            treeItem->rebuild();
    }

    void Editor::lookAndFeelChanged()
    {
        loadIcon();
        repaint();
    }

    void Editor::resized()
    {
        const int rowsHeight = getVisibleRowsHeight();
        int treeHeight = getHeight();

        if (resetButton.isVisible())
        {
            const int b = uiScaleX (1.8f);
            treeHeight = juce::jmin (getHeight() - b - 8, rowsHeight + 8);
            resetButton.setBounds (0, treeHeight + 6, getLookAndFeel().getTextButtonWidthToFitText (resetButton, b), b);
        }

        tree.setBounds (0, 0, getWidth(), treeHeight);
    }

    //==============================================================================
    Editor::TopLevelItem::TopLevelItem (Editor& o) : owner (o)
    {
        owner.keyMappings.addChangeListener (this);
    }

    Editor::TopLevelItem::~TopLevelItem()
    {
        owner.keyMappings.removeChangeListener (this);
        storeOpenness();
        clearSubItems();
    }

    void Editor::TopLevelItem::storeOpenness()
    {
        auto* settings = getSettingsFile();

        if (settings == nullptr)
            return;

        for (int i = 0; i < getNumSubItems(); ++i)
            if (auto* category = dynamic_cast<CategoryItem*> (getSubItem (i)))
                settings->setValue (getOpennessKey (category->categoryName), category->getOpenness() != Openness::opennessClosed);
    }

    void Editor::TopLevelItem::rebuild()
    {
        std::unique_ptr<juce::XmlElement> snapshot;

        if (getNumSubItems() > 0)
        {
            snapshot = getOpennessState();
            storeOpenness();
        }

        owner.setRebuilding (true);
        const CommandLookupScope lookups (owner.page);
        clearSubItems();
        auto* settings = getSettingsFile();
        auto& page = owner.page;

        for (auto& category : page.getCommandCategories())
        {
            juce::Array<juce::CommandID> included;

            for (auto id : page.getCommandsInCategory (category))
                if (page.shouldCommandBeIncluded (id))
                    included.add (id);

            if (included.isEmpty())
                continue;

            auto* item = new CategoryItem (owner, category);
            item->knownCommands = std::move (included);
            item->commandsKnown = true;
            const bool open = settings == nullptr || settings->getBoolValue (getOpennessKey (category), true);

            if (! open)
                item->setOpenness (Openness::opennessClosed);

            addSubItem (item);

            if (item->isOpen())
                item->itemOpennessChanged (true);
        }

        if (snapshot != nullptr)
            restoreOpennessState (*snapshot);

        owner.setRebuilding (false);
        owner.resized();
    }

    void Editor::TopLevelItem::buttonClicked (juce::Button*)
    {
        juce::Component::SafePointer<Editor> safe (&owner);
        auto options = juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::QuestionIcon)
                           .withTitle ("Reset to defaults")
                           .withMessage ("Are you sure you want to reset all the key assignemets to their default state?")
                           .withButton ("Reset")
                           .withButton (TRANS ("Cancel"))
                           .withAssociatedComponent (&owner);

        juce::AlertWindow::showAsync (options, [safe] (int result)
        {
            if (result != 0 && safe != nullptr)
                safe->keyMappings.resetToDefaultMappings();
        });
    }

    //==============================================================================
    Editor::CategoryItem::CategoryItem (Editor& o, const juce::String& name) : categoryName (name), owner (o) {}

    void Editor::CategoryItem::paintItem (juce::Graphics& g, int width, int height)
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        g.setFont (lookAndFeel.boldFont);
        g.setColour (lookAndFeel.textColour);
        g.drawText (categoryName, 2, 0, width - 2, height, juce::Justification::centredLeft, true);
    }

    void Editor::CategoryItem::itemOpennessChanged (bool isNowOpen)
    {
        if (isNowOpen)
        {
            if (getNumSubItems() == 0)
            {
                // Within a rebuild the included commands were just counted: use them once.
                if (commandsKnown && owner.isRebuilding())
                {
                    for (auto id : knownCommands)
                        addSubItem (new MappingItem (owner, id));
                }
                else
                {
                    for (auto id : owner.page.getCommandsInCategory (categoryName))
                        if (owner.page.shouldCommandBeIncluded (id))
                            addSubItem (new MappingItem (owner, id));
                }
            }

            commandsKnown = false;
            knownCommands.clearQuick();
        }
        else
        {
            clearSubItems();
        }

        if (! owner.isRebuilding())
            owner.resized();
    }

    //==============================================================================
    Editor::MappingItem::MappingItem (Editor& o, juce::CommandID id) : commandID (id), owner (o) {}

    std::unique_ptr<juce::Component> Editor::MappingItem::createItemComponent()
    {
        return std::make_unique<ItemComponent> (owner, commandID);
    }

    //==============================================================================
    Editor::ItemComponent::ItemComponent (Editor& o, juce::CommandID id) : commandID (id), owner (o)
    {
        setInterceptsMouseClicks (false, true);
        const bool readOnly = owner.page.isCommandReadOnly (commandID);
        const auto keys = owner.keyMappings.getKeyPressesAssignedToCommand (commandID);

        for (int i = 0; i < juce::jmin (maxKeysShown, keys.size()); ++i)
            addKeyButton (owner.page.getDescriptionForKeyPress (keys.getReference (i)), i, readOnly);

        addKeyButton ({}, -1, readOnly);
    }

    Editor::ItemComponent::~ItemComponent() = default;

    void Editor::ItemComponent::addKeyButton (const juce::String& description, int index, bool readOnly)
    {
        auto* button = keyChangeButtons.add (new ChangeKeyButton (owner, commandID, description, index));
        button->setEnabled (! readOnly);
        button->setVisible (keyChangeButtons.size() <= maxKeysShown);
        addChildComponent (button);
    }

    void Editor::ItemComponent::paint (juce::Graphics& g)
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        g.setFont (lookAndFeel.font);
        g.setColour (lookAndFeel.textColour);
        const int firstX = keyChangeButtons.isEmpty() ? getWidth() : keyChangeButtons.getFirst()->getX();
        g.drawFittedText (owner.page.getNameOfCommand (commandID), 4, 0, juce::jmax (40, firstX - 5), getHeight(),
                          juce::Justification::centredLeft, 1);
    }

    void Editor::ItemComponent::resized()
    {
        const auto& font = getAppLookAndFeel().font;
        int x = getWidth() - 4;

        for (int i = keyChangeButtons.size(); --i >= 0;)
        {
            auto* b = keyChangeButtons.getUnchecked (i);
            const int h = getHeight() - 2;
            int w = h;

            if (b->keyNum >= 0)
                w = juce::jlimit (4 * h, 8 * h, (int) std::ceil (font.getStringWidthFloat (b->getName())) + 6);

            b->setBounds (x - w, 1, w, h);
            x = b->getX() - 5;
        }
    }

    //==============================================================================
    Editor::ChangeKeyButton::ChangeKeyButton (Editor& o, juce::CommandID id, const juce::String& keyName, int index)
        : juce::Button (keyName), commandID (id), keyNum (index), owner (o)
    {
        setWantsKeyboardFocus (false);
        setTriggeredOnMouseDown (keyNum >= 0);
        setTooltip (keyNum < 0 ? "Adds a new key assignement" : "Click to change this key assignement");
    }

    Editor::ChangeKeyButton::~ChangeKeyButton() = default;

    void Editor::ChangeKeyButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        const auto bounds = getLocalBounds().toFloat();

        if (isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled()))
        {
            const float alpha = down ? 0.2f : (highlighted ? 0.1f : 0.05f);
            g.setColour (lookAndFeel.textColour.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f)));
            g.fillRoundedRectangle (bounds, 4.0f);
            g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
        }

        if (keyNum >= 0)
        {
            g.setColour (lookAndFeel.textColour);
            g.setFont (lookAndFeel.font);
            g.drawFittedText (getName(), 4, 0, getWidth() - 8, getHeight(), juce::Justification::centred, 1);
        }
        else if (owner.addKeyIcon != nullptr)
        {
            const juce::Rectangle<float> area (8.0f, 8.0f, (float) juce::jmax (0, getWidth() - 16), (float) juce::jmax (0, getHeight() - 16));
            owner.addKeyIcon->drawWithin (g, area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }

        if (hasKeyboardFocus (false))
        {
            g.setColour (lookAndFeel.textColour.withAlpha ((juce::uint8) 0x66));
            g.drawRect (getLocalBounds(), 1);
        }
    }

    void Editor::ChangeKeyButton::clicked()
    {
        if (keyNum < 0)
        {
            assignNewKey();
            return;
        }

        juce::PopupMenu menu;
        menu.addItem (1, "Change this key assignement");
        menu.addSeparator();
        menu.addItem (2, "Remove this key assignement");

        juce::WeakReference<ChangeKeyButton> weak (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [weak] (int result)
        {
            if (auto* button = weak.get())
                button->menuItemChosen (result);
        });
    }

    void Editor::ChangeKeyButton::menuItemChosen (int result)
    {
        if (result == 1)
            assignNewKey();
        else if (result == 2)
            owner.keyMappings.removeKeyPress (commandID, keyNum);
    }

    void Editor::ChangeKeyButton::assignNewKey()
    {
        showInFullClientDialog ("New key assignement", new KeyEntryWindow (owner, *this));
    }

    void Editor::ChangeKeyButton::setNewKey (const juce::KeyPress& key, bool doNotAsk)
    {
        if (! key.isValid())
            return;

        const auto previous = owner.keyMappings.findCommandForKeyPress (key);

        if (previous == 0 || doNotAsk)
        {
            owner.keyMappings.removeKeyPress (key);

            if (keyNum >= 0)
                owner.keyMappings.removeKeyPress (commandID, keyNum);

            owner.keyMappings.addKeyPress (commandID, key, keyNum);
            return;
        }

        showInFullClientDialog ("Change key assignement", new AskUserWindow (owner, *this, key, previous));
    }

    //==============================================================================
    using KeyEntryWindow = Editor::ChangeKeyButton::KeyEntryWindow;

    KeyEntryWindow::KeyEntryWindow (Editor& o, ChangeKeyButton& keyButton) : owner (o), button (&keyButton)
    {
        setOpaque (true);
        setUpMessageLabel (messageLabel);
        addAndMakeVisible (messageLabel);
        okButton.addListener (this);
        okButton.setWantsKeyboardFocus (false);
        addAndMakeVisible (okButton);
        setWantsKeyboardFocus (true);
        setSize (uiScaleY (26.0f), uiScaleX (10.0f));
    }

    KeyEntryWindow::~KeyEntryWindow() = default;

    void KeyEntryWindow::layOut (juce::Component& window, juce::Component& label, juce::Component& button)
    {
        const int w = window.getWidth(), h = window.getHeight();
        const int top = juce::jmin (h, uiScaleX (1.0f));
        const int lh = juce::jmax (0, juce::jmin (h - top, 3 * uiScaleX (1.7f)));
        const int mx = uiScaleY (0.5f);
        label.setBounds (mx, top, juce::jmax (0, w - 2 * mx), lh);

        int rest = h - top - lh;
        rest -= juce::jmin (rest, uiScaleX (1.0f));
        const int bh = juce::jmin (rest, uiScaleX (1.8f));
        const int bw = 3 * uiScaleX (1.8f);
        const int x = juce::jmin (w, (w - bw) / 2);
        button.setBounds (x, top + lh + rest - bh, juce::jmin (w - x, bw), bh);
    }

    void KeyEntryWindow::paint (juce::Graphics& g)
    {
        g.fillAll (getAppLookAndFeel().windowBackgroundColour);
    }

    void KeyEntryWindow::resized()
    {
        layOut (*this, messageLabel, okButton);
    }

    bool KeyEntryWindow::keyPressed (const juce::KeyPress& key)
    {
        lastPress = key;
        auto message = "Key" + juce::String (": ") + owner.page.getDescriptionForKeyPress (key);
        const auto holder = owner.keyMappings.findCommandForKeyPress (key);

        if (holder != 0)
            message << "\n\n(" << juce::String ("Currently assigned to \"_CMDN_\"").replace ("_CMDN_", owner.page.getNameOfCommand (holder)) << ")";

        messageLabel.setText (message, juce::dontSendNotification);
        return true;
    }

    void KeyEntryWindow::buttonClicked (juce::Button*)
    {
        FullClientDialog::closeModal (this, 1);
        auto target = button;
        const auto key = lastPress;

        juce::Timer::callAfterDelay (assignDelayMs, [target, key]
        {
            if (auto* b = target.get())
                b->setNewKey (key, false);
        });
    }
}
