#include "commands/dialogs/ExclusiveButtonGroup.h"

#include <atomic>

namespace pvl
{
    namespace
    {
        // JUCE's radio groups are matched by number among siblings only; a number per group
        // keeps two groups that end up under one parent apart all the same.
        int nextRadioGroup()
        {
            static std::atomic<int> next { 0x5000 };
            return ++next;
        }
    }

    ExclusiveButtonGroup::ExclusiveButtonGroup() : radioGroup (nextRadioGroup())
    {
    }

    ExclusiveButtonGroup::~ExclusiveButtonGroup() = default;

    juce::Button* ExclusiveButtonGroup::getButton (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index].button.get() : nullptr;
    }

    juce::Button* ExclusiveButtonGroup::getButtonForId (int id) const noexcept
    {
        for (const Entry& e : buttons)
            if (e.id == id)
                return e.button.get();

        return nullptr;
    }

    void ExclusiveButtonGroup::addButton (std::unique_ptr<juce::Button> button, int id)
    {
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroup, juce::dontSendNotification);
        button->onClick = [this, b = button.get(), id] { buttonToggled (*b, id); };
        addAndMakeVisible (*button);
        buttons.push_back ({ std::move (button), id });
        resized();
    }

    void ExclusiveButtonGroup::setSelectedId (int id, juce::NotificationType notification)
    {
        selectedId = 0;

        for (const Entry& e : buttons)
        {
            const bool on = e.id == id;
            e.button->setToggleState (on, juce::dontSendNotification);

            if (on)
                selectedId = id;
        }

        if (notification != juce::dontSendNotification && onChange != nullptr)
            onChange();
    }

    void ExclusiveButtonGroup::buttonToggled (juce::Button& button, int id)
    {
        // A click on the button already on leaves it on: the group always keeps its choice.
        if (! button.getToggleState())
            button.setToggleState (true, juce::dontSendNotification);

        if (selectedId == id)
            return;

        selectedId = id;

        if (onChange != nullptr)
            onChange();
    }

    void ExclusiveButtonGroup::resized()
    {
        if (buttons.empty())
            return;

        auto area = getLocalBounds();
        const int count = (int) buttons.size();
        const int gap = 2;
        const int width = (area.getWidth() - gap * (count - 1)) / count;

        for (const Entry& e : buttons)
        {
            e.button->setBounds (area.removeFromLeft (width));
            area.removeFromLeft (gap);
        }
    }
}
