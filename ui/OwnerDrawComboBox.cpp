#include "ui/OwnerDrawComboBox.h"

namespace cmn
{
    namespace
    {
        int countChoices (const juce::PopupMenu& menu)
        {
            int count = 0;

            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (! it.getItem().isSeparator)
                    ++count;

            return count;
        }

        juce::Label* findLabel (juce::ComboBox& box)
        {
            for (auto* child : box.getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label;

            return nullptr;
        }
    }

    juce::PopupMenu OwnerDrawComboBox::createDropDownMenu()
    {
        juce::PopupMenu menu;
        const auto* source = getRootMenu();

        if (source != nullptr && countChoices (*source) > 0)
        {
            const int selectedId = getSelectedId();

            for (juce::PopupMenu::MenuItemIterator it (*source, true); it.next();)
            {
                const auto& entry = it.getItem();

                if (entry.isSeparator)
                {
                    menu.addSeparator();
                }
                else if (entry.isSectionHeader)
                {
                    menu.addSectionHeader (entry.text);
                }
                else if (entry.subMenu == nullptr)
                {
                    juce::PopupMenu::Item item;
                    item.itemID = entry.itemID;
                    item.isEnabled = entry.isEnabled;
                    item.customComponent = new ComboMenuItem (*this, entry.itemID, entry.isEnabled, entry.itemID == selectedId);
                    menu.addItem (std::move (item));
                }
            }
        }

        if (countChoices (menu) == 0)
        {
            menu = {};
            menu.addItem (1, getTextWhenNoChoicesAvailable(), false, false);
        }

        return menu;
    }

    void OwnerDrawComboBox::showPopup()
    {
        clearMouseOver();

        auto menu = createDropDownMenu();
        menu.setLookAndFeel (&getLookAndFeel());

        const auto* label = findLabel (*this);

        auto options = juce::PopupMenu::Options().withTargetComponent (this)
                                                 .withItemThatMustBeVisible (getSelectedId())
                                                 .withMinimumWidth (getWidth())
                                                 .withMaximumNumColumns (1)
                                                 .withStandardItemHeight (label != nullptr ? label->getHeight() : getHeight());

        menu.showMenuAsync (options, [box = juce::Component::SafePointer<OwnerDrawComboBox> (this)] (int result)
        {
            auto* b = box.getComponent();

            if (b == nullptr)
                return;

            b->hidePopup();

            if (result != 0)
                b->setSelectedId (result, juce::sendNotificationAsync);
        });
    }

    //==============================================================================
    OwnerDrawComboBox::ComboMenuItem::ComboMenuItem (OwnerDrawComboBox& o, int id, bool enabled, bool isSelected)
        : juce::PopupMenu::CustomComponent (true), owner (o), itemId (id), itemEnabled (enabled), selected (isSelected)
    {
    }

    void OwnerDrawComboBox::ComboMenuItem::paint (juce::Graphics& g)
    {
        owner.drawComboItem (g, itemId, getLocalBounds(), isItemHighlighted(), owner.isEnabled() && itemEnabled, selected);
    }

    void OwnerDrawComboBox::ComboMenuItem::getIdealSize (int& idealWidth, int& idealHeight)
    {
        idealWidth = owner.getWidth();
        idealHeight = owner.getHeight();
    }

    //==============================================================================
    OwnerDrawComboBox::ComboLabel::ComboLabel (OwnerDrawComboBox& o)
        : AppLabel (juce::String(), juce::String()), comboBox (o)
    {
    }

    void OwnerDrawComboBox::ComboLabel::paint (juce::Graphics& g)
    {
        comboBox.drawComboItem (g, comboBox.getSelectedId(), getLocalBounds(), false, comboBox.isEnabled(), false);
    }
}
