#include "ui/ListBoxModelWithMenuButton.h"

#include "ui/MouseExit.h"

namespace cmn
{
    juce::Rectangle<int> ListBoxModelWithMenuButton::getMenuButtonBounds (juce::Rectangle<int> rowArea)
    {
        const int s = juce::jmin (rowArea.getWidth(), rowArea.getHeight());
        return { rowArea.getX() + rowArea.getWidth() - s + 2, rowArea.getY() + 2,
                 juce::jmax (s - 4, 0), juce::jmax (rowArea.getHeight() - 4, 0) };
    }

    juce::Component* ListBoxModelWithMenuButton::refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing)
    {
        if (existing == nullptr)
            existing = new ListBoxRowComponent (*this, row);

        if (auto* rowComponent = dynamic_cast<ListBoxRowComponent*> (existing))
        {
            rowComponent->setRow (row);
            rowComponent->getMenuButton().setVisible (isRowSelected);
        }

        return existing;
    }

    //==============================================================================
    ListBoxModelWithMenuButton::ListBoxRowComponent::ListBoxRowComponent (ListBoxModelWithMenuButton& m, int r)
        : model (m), row (r)
    {
        setOpaque (false);
        setInterceptsMouseClicks (false, true);
        menuButton.addListener (this);
        addAndMakeVisible (menuButton);
    }

    ListBoxModelWithMenuButton::ListBoxRowComponent::~ListBoxRowComponent()
    {
        menuButton.removeListener (this);
    }

    void ListBoxModelWithMenuButton::ListBoxRowComponent::resized()
    {
        menuButton.setBounds (model.getMenuButtonBounds (getLocalBounds()));
    }

    void ListBoxModelWithMenuButton::ListBoxRowComponent::buttonClicked (juce::Button* button)
    {
        if (button != &menuButton)
            return;

        juce::MessageManager::callAsync ([self = juce::Component::SafePointer<ListBoxRowComponent> (this)]
        {
            auto* rowComponent = self.getComponent();

            if (rowComponent == nullptr)
                return;

            sendMouseExit (&rowComponent->menuButton);
            rowComponent->model.rowMenuButtonClicked (rowComponent->row,
                                                      juce::Component::SafePointer<juce::Component> (rowComponent));
        });
    }
}
