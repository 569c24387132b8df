#include "ui/AppStringListBox.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    namespace
    {
        constexpr juce::uint8 disabledTextAlpha = 64;
        constexpr int textInset = 4;

        bool isEnabledWithParents (const juce::Component& c)
        {
            for (auto* p = &c; p != nullptr; p = p->getParentComponent())
                if (! p->isEnabled())
                    return false;

            return true;
        }
    }

    AppStringListBox::AppStringListBox() : juce::ListBox (juce::String(), nullptr)
    {
        setOutlineThickness (1);
        setRowHeight (juce::jmax (1, juce::roundToInt (1.5f * getAppLookAndFeel().font.getHeight())));
        setModel (this);
        hoverTracker = std::make_unique<RowHoverTracker> (*this);
    }

    AppStringListBox::~AppStringListBox()
    {
        hoverTracker.reset();
        setModel (nullptr);
    }

    void AppStringListBox::setItems (const juce::StringArray& newTexts)
    {
        texts = newTexts;
        ids.clearQuick();

        for (int i = 0; i < texts.size(); ++i)
            ids.add (i);

        updateContent();
        repaint();
    }

    void AppStringListBox::addItem (const juce::String& text, int id)
    {
        texts.add (text);
        ids.add (id);
    }

    void AppStringListBox::selectItemById (int id, bool shouldNotify)
    {
        const int row = ids.indexOf (id);
        const juce::ScopedValueSetter<bool> notifying (notify, shouldNotify);

        if (row >= 0)
            selectRow (row, false, true);
        else
            deselectAllRows();
    }

    int AppStringListBox::getSelectedItemId() const
    {
        const int row = getSelectedRow (0);
        return juce::isPositiveAndBelow (row, ids.size()) ? ids.getUnchecked (row) : -1;
    }

    juce::String AppStringListBox::getTextForId (int id) const
    {
        const int row = ids.indexOf (id);
        return row >= 0 ? texts[row] : juce::String();
    }

    void AppStringListBox::addListener (Listener* l)
    {
        if (l != nullptr && ! listeners.contains (l))
            listeners.add (l);
    }

    void AppStringListBox::removeListener (Listener* l)     { listeners.remove (l); }

    int AppStringListBox::getNumRows()                      { return texts.size(); }

    void AppStringListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected, bool underMouse)
    {
        if (! juce::isPositiveAndBelow (row, texts.size()) || texts[row].isEmpty())
            return;

        auto& lf = getAppLookAndFeel();
        lf.fillButtonBackground (g, 0, 0, width, height, selected, underMouse);

        g.setColour (lf.textColour.withAlpha (isEnabledWithParents (*this) ? (juce::uint8) 255 : disabledTextAlpha));
        g.setFont (lf.font);
        g.drawText (texts[row], textInset, 0, juce::jmax (0, width - 2 * textInset), juce::jmax (0, height),
                    juce::Justification::centredLeft, true);
    }

    void AppStringListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
    {
        if (notify)
            listeners.call ([&] (Listener& l) { l.itemDoubleClicked (*this, row, e); });
    }

    void AppStringListBox::selectedRowsChanged (int)
    {
        if (notify)
            listeners.call ([this] (Listener& l) { l.selectionChanged (*this); });
    }
}
