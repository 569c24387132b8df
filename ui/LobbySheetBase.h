#pragma once

#include "ui/HoverListBoxModel.h"
#include "ui/LobbyBrowseButton.h"
#include "ui/LobbyPageBase.h"
#include "ui/LobbySheetListBox.h"

#include <functional>
#include <memory>

namespace cmn
{
    /** A settings sheet that groups pages: a list of its pages on the left, optionally a browse
        button under it, and the chosen page on the right. Message thread only. */
    class LobbySheetBase : public LobbyPageBase,
                           public juce::Button::Listener,
                           public HoverListBoxModel
    {
    public:
        using SheetListBox = LobbySheetListBox;

        /** browseKind 0 makes no browse button; 1 and 2 set its first flag, 2 its second. */
        LobbySheetBase (int id, LobbyViewBase* view, const juce::String& name, int browseKind);
        ~LobbySheetBase() override;

        int browseGap = 48;
        std::function<void (int selectedRow)> onBrowse;
        float listFontScale = 1.1f;
        std::unique_ptr<LobbyBrowseButton> browseButton;
        SheetListBox pageList;
        juce::Component* currentPage = nullptr;
        int currentIndex = -1;
        int listWidth = 100;

        /** Adds a page (owned from now on), listed by the name (the page's own name when empty)
            without its dots; answers its index. */
        int addPage (const juce::String& name, juce::Component* page);

        /** Selects the page at the index; an index past the pages clears the selection. */
        void selectPage (int index);

        /** Sets listWidth from the widest label. */
        void updateListWidth();

        int getNumPages() const noexcept                        { return pages.size(); }
        juce::Component* getPage (int index) const noexcept     { return pages[index]; }
        const juce::StringArray& getPageNames() const noexcept  { return pageNames; }

        /** The font of the page list. */
        juce::Font getListFont() const;

        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected, bool underMouse) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::MouseCursor getMouseCursorForRow (int row) override;

    private:
        juce::OwnedArray<juce::Component> pages;
        juce::StringArray pageNames;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbySheetBase)
    };
}
