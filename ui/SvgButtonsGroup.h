#pragma once

#include "ui/SvgDrawableButton.h"

#include <map>

namespace cmn
{
    /** SVG buttons side by side as one segmented control; each button has an integer id and a click
        reaches the listeners with that id, on the message loop. The group owns its buttons.
    */
    class SvgButtonsGroup : public juce::Component,
                            public juce::Button::Listener
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void groupButtonClicked (int buttonId) = 0;
        };

        SvgButtonsGroup();
        ~SvgButtonsGroup() override;

        /** Adds a button with the icon; an id already in the group is ignored. */
        void addButton (int id, int svgResourceId, const juce::String& tooltip);

        /** Toggles on the button with the id and off every other, without notification. */
        void setSelectedButton (int id);

        /** round(height × 1.4 × number of buttons). */
        int getPreferredWidth (int height) const;

        int getNumButtons() const noexcept                  { return buttons.size(); }
        SvgDrawableButton* getButton (int index) const noexcept { return buttons[index]; }

        void addListener (Listener* l)                      { listeners.add (l); }
        void removeListener (Listener* l)                   { listeners.remove (l); }

        void resized() override;
        void buttonClicked (juce::Button*) override;

    private:
        bool wantsFocus = false;
        juce::OwnedArray<SvgDrawableButton> buttons;
        std::map<juce::Button*, int> ids;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_WEAK_REFERENCEABLE (SvgButtonsGroup)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgButtonsGroup)
    };

    /** Text buttons side by side as one segmented control, the twin of SvgButtonsGroup. */
    class TextButtonsGroup : public juce::Component,
                             public juce::Button::Listener
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void groupButtonClicked (int buttonId) = 0;
        };

        TextButtonsGroup();
        ~TextButtonsGroup() override;

        /** Adds a text button; an id already in the group is ignored. */
        void addButton (int id, const juce::String& text, const juce::String& tooltip);
        void setSelectedButton (int id);
        int getPreferredWidth (int height) const;

        int getNumButtons() const noexcept                  { return buttons.size(); }
        juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }

        void addListener (Listener* l)                      { listeners.add (l); }
        void removeListener (Listener* l)                   { listeners.remove (l); }

        void resized() override;
        void buttonClicked (juce::Button*) override;

    private:
        bool wantsFocus = false;
        juce::OwnedArray<juce::TextButton> buttons;
        std::map<juce::Button*, int> ids;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_WEAK_REFERENCEABLE (TextButtonsGroup)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonsGroup)
    };
}
