#include "ui/LobbySheetBase.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/LobbyViewBase.h"

namespace cmn
{
    LobbySheetBase::LobbySheetBase (int pageId, LobbyViewBase* owner, const juce::String& name, int browseKind)
        : LobbyPageBase (pageId, owner, name)
    {
        if (browseKind != 0)
            browseButton = std::make_unique<LobbyBrowseButton> (browseKind == 1 || browseKind == 2, juce::String(), browseKind == 2);

        pageList.transparent = true;
        pageList.setModel (this);
        pageList.selectRow (0);
        addAndMakeVisible (pageList);
        pageList.setRowHeight (juce::jmax (1, juce::roundToInt (getAppLookAndFeel().font.getHeight() * 2.65f * listFontScale)));
        pageList.colourChanged();

        if (browseButton != nullptr)
        {
            browseButton->addListener (this);
            addAndMakeVisible (*browseButton);
        }
    }

    LobbySheetBase::~LobbySheetBase()
    {
        pageList.setModel (nullptr);

        // The pages go last first.
        for (int i = pages.size(); --i >= 0;)
            pages.remove (i);
    }

    juce::Font LobbySheetBase::getListFont() const
    {
        const auto& f = getAppLookAndFeel().font;
        return f.withHeight (f.getHeight() * listFontScale);
    }

    int LobbySheetBase::addPage (const juce::String& name, juce::Component* page)
    {
        pages.add (page);
        pageNames.add ((name.isNotEmpty() ? name : (page != nullptr ? page->getName() : juce::String())).removeCharacters ("."));

        if (page != nullptr)
            addChildComponent (page);

        // The list would otherwise learn of its rows only at its first paint, and ignore a page
        // chosen before that.
        pageList.updateContent();
        updateListWidth();
        return pages.size() - 1;
    }

    void LobbySheetBase::selectPage (int index)
    {
        pageList.selectRow (juce::jmax (0, juce::jmin (index, pages.size())));
    }

    void LobbySheetBase::updateListWidth()
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        const auto listFont = getListFont();
        int m = browseButton != nullptr ? 4 * juce::roundToInt (1.8f * (float) lookAndFeel.lineHeight) : 0;

        for (auto& label : pageNames)
            m = juce::jmax (m, juce::roundToInt (listFont.getStringWidthFloat (label) + 0.5f));

        listWidth = m + juce::roundToInt (6.0f * listFont.getStringWidthFloat ("W"));
    }

    void LobbySheetBase::lookAndFeelChanged()
    {
        // Pages that are children hear of the change already.
        for (auto* page : pages)
            if (page != nullptr && page->getParentComponent() != this)
                LobbyViewBase::sendFullLookAndFeelChange (*page);
    }

    void LobbySheetBase::paint (juce::Graphics& g)
    {
        LobbyPageBase::paint (g);
        g.setColour (getAppLookAndFeel().outlineColour);
        const auto list = pageList.getBounds();

        if (browseButton != nullptr)
            g.fillRect (list.getX(), list.getBottom() + browseGap / 2, list.getWidth(), 1);

        g.fillRect (list.getRight() + 8, list.getY(), 1, getHeight() - list.getY());
    }

    void LobbySheetBase::resized()
    {
        const int w1 = juce::jmax (0, getWidth() - 16);
        const int h1 = juce::jmax (0, getHeight() - 8);
        const int top = juce::jmin (16, h1) + 4;
        const int remaining = h1 - juce::jmin (16, h1);
        const int lw = juce::jmin (listWidth, w1);

        if (browseButton != nullptr)
        {
            const int listHeight = pages.size() * pageList.getRowHeight();
            pageList.setBounds (8, top, lw - 16, listHeight);
            browseButton->setBounds (8, top + listHeight + browseGap, lw - 16, browseButton->getHeight());
        }
        else
        {
            pageList.setBounds (8, top, lw - 16, remaining);
        }

        if (currentPage != nullptr)
            currentPage->setBounds (lw + 8, top, w1 - lw, remaining);
    }

    void LobbySheetBase::buttonClicked (juce::Button* button)
    {
        if (button != browseButton.get() || browseButton == nullptr)
            return;

        if (onBrowse != nullptr)
            onBrowse (pageList.getSelectedRow());
        else if (view != nullptr)
            view->browseRequested (browseButton->ownerFlag1, browseButton->ownerFlag2);

        pageList.grabKeyboardFocus();
    }

    int LobbySheetBase::getNumRows()
    {
        return pages.size();
    }

    void LobbySheetBase::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected, bool underMouse)
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        const int markerWidth = juce::jmin (width, 8);

        if (selected)
        {
            g.setColour (lookAndFeel.accentColour.withAlpha ((juce::uint8) 191));
            g.fillRect (0, 4, markerWidth, juce::jmax (0, height - 8));
        }

        if (underMouse)
        {
            g.setColour (lookAndFeel.buttonOverColour);
            g.fillRect (markerWidth, 0, width - markerWidth, height);
        }

        g.setColour (lookAndFeel.textColour);
        g.setFont (getListFont());
        g.drawText (pageNames[row], markerWidth + 12, 0, juce::jmax (0, width - markerWidth - 24), juce::jmax (0, height),
                    juce::Justification::centredLeft, true);
    }

    void LobbySheetBase::selectedRowsChanged (int row)
    {
        auto* page = juce::isPositiveAndBelow (row, pages.size()) ? pages[row] : nullptr;

        if (page == currentPage)
            return;

        if (currentPage != nullptr)
            currentPage->setVisible (false);

        currentPage = page;

        if (currentPage != nullptr)
        {
            currentPage->setVisible (true);
            resized();
        }

        currentIndex = row;
        repaint();
    }

    juce::MouseCursor LobbySheetBase::getMouseCursorForRow (int)
    {
        return juce::MouseCursor::PointingHandCursor;
    }
}
