#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace pvl
{
    /** A row of toggle buttons of which at most one is on, each with its own id. The base of the
        button groups of the effect editors; a subclass adds its buttons and may draw their faces.
    */
    class ExclusiveButtonGroup : public juce::Component
    {
    public:
        ExclusiveButtonGroup();
        ~ExclusiveButtonGroup() override;

        /** The id of the button that is on; 0 when none is. */
        int getSelectedId() const noexcept                      { return selectedId; }

        /** Turns on the button of the id (an unknown id turns every button off). Tells onChange
            only when asked to. */
        void setSelectedId (int id, juce::NotificationType notification = juce::dontSendNotification);

        int getNumButtons() const noexcept                      { return (int) buttons.size(); }
        juce::Button* getButton (int index) const noexcept;
        juce::Button* getButtonForId (int id) const noexcept;

        /** Called after the user (or a notifying setSelectedId) changes the selection. */
        std::function<void()> onChange;

        void resized() override;

    protected:
        /** Adds a button; the group owns it. Buttons sit side by side in the order added. */
        void addButton (std::unique_ptr<juce::Button> button, int id);

    private:
        struct Entry
        {
            std::unique_ptr<juce::Button> button;
            int id = 0;
        };

        std::vector<Entry> buttons;
        int selectedId = 0;
        const int radioGroup;

        void buttonToggled (juce::Button&, int id);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExclusiveButtonGroup)
    };
}
