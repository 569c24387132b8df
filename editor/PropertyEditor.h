#pragma once

#include "editor/EditorBase.h"

#include <vector>

namespace pvl
{
    /** A docked editor made of property panels stacked in a list: the base of the measure, beat
        and note-effect editors of the properties panel. The panels take the editor's editing
        state and share its width, each with its preferred height. */
    class PropertyEditor : public EditorBase
    {
    public:
        /** A panel of the list; it hears of the editing switch through its state hook. */
        class Panel : public juce::Component
        {
        public:
            /** The editor's editing state reaches the panel. */
            virtual void setEditingState (bool enabled)                     { editingState = enabled; }
            bool getEditingState() const noexcept                           { return editingState; }

            /** The height the panel asks for in the list. */
            virtual int getPreferredHeight() const                          { return 100; }

        private:
            bool editingState = true;
        };

        PropertyEditor (SongDoc& document, const juce::String& name);
        ~PropertyEditor() override;

        /** Appends the panel (owned from now on), passes it the editor's editing state, makes it
            visible and adds it as a child. */
        void addPanel (std::unique_ptr<Panel> panel);

        int getNumPanels() const noexcept                                   { return (int) panels.size(); }
        Panel* getPanel (int index) const noexcept;

        bool isEditingEnabled() const noexcept                              { return editingEnabled; }

        void setEditingEnabled (bool enabled) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        std::vector<std::unique_ptr<Panel>> panels;
        bool editingEnabled = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertyEditor)
    };
}
