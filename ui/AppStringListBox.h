#pragma once

#include "ui/HoverListBoxModel.h"

namespace cmn
{
    /** A list of strings with an id per row and a listener: the list box is its own model and
        paints a hover look on the row under the mouse.
    */
    class AppStringListBox : public juce::ListBox,
                             public HoverListBoxModel
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** The selection of the list changed. */
            virtual void selectionChanged (AppStringListBox&) = 0;

            /** A row was double-clicked. */
            virtual void itemDoubleClicked (AppStringListBox&, int /*row*/, const juce::MouseEvent&) {}
        };

        AppStringListBox();
        ~AppStringListBox() override;

        /** Replaces the rows by the texts, with the ids 0, 1, 2, ... */
        void setItems (const juce::StringArray& texts);

        /** Appends a row; the caller updates the content afterwards. */
        void addItem (const juce::String& text, int id);

        /** Selects the first row with the id (none clears the selection) and scrolls it into view;
            listeners hear of it only when notify is true. */
        void selectItemById (int id, bool notify);

        /** The id of the first selected row, or -1. */
        int getSelectedItemId() const;

        /** The text of the first row with the id, or an empty text. */
        juce::String getTextForId (int id) const;

        /** The row under the mouse, or -1. */
        using HoverListBoxModel::getHoverRow;

        void addListener (Listener*);
        void removeListener (Listener*);

        int getNumRows() override;
        using HoverListBoxModel::paintListBoxItem;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected, bool underMouse) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
        void selectedRowsChanged (int lastRowSelected) override;

    private:
        juce::StringArray texts;
        juce::Array<int> ids;
        juce::ListenerList<Listener> listeners;
        bool notify = true;
        std::unique_ptr<RowHoverTracker> hoverTracker;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppStringListBox)
    };
}
