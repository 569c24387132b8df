#pragma once

#include "ui/FloatingWindowsGuard.h"
#include "ui/HoverListBoxModel.h"
#include "ui/LobbyBackButton.h"
#include "ui/LobbySheetListBox.h"
#include "ui/ViewBase.h"

#include <memory>

namespace cmn
{
    class ClientWndBase;

    /** The settings view: a back button, the list of sheets under it, and the chosen sheet with its
        name as a title on the right. Subclasses make the sheets; the last is normally the exit entry.

        Sheet ids: exitSheetId leaves the view and asks to quit; actionSheetId1 and actionSheetId2
        leave the view and run the main window's two action hooks; any other id is an ordinary
        sheet. Message thread only.
    */
    class LobbyViewBase : public ViewBase,
                          public juce::Button::Listener,
                          public HoverListBoxModel
    {
    public:
        using SheetListBox = LobbySheetListBox;

        static constexpr int exitSheetId = -3;
        static constexpr int actionSheetId1 = -1;
        static constexpr int actionSheetId2 = -2;

        LobbyViewBase();
        ~LobbyViewBase() override;

        //==============================================================================
        /** Makes the back button and the sheets, then shows the sheet and page asked for. */
        void initialise (int sheetId, int pageId, ClientWndBase* mainWindow);

        /** Shows the first sheet with the id (else the first sheet) and, in a page group, its first
            page with the page id (pageId 0 or below keeps the group's own choice). */
        void showSheetPage (int sheetId, int pageId);

        /** Appends the exit entry "Quit". */
        void addExitPage();

        //==============================================================================
        /** Appends the subclass's sheets for the sheet asked for. */
        virtual void createSheets (int sheetId, ClientWndBase* mainWindow) = 0;

        /** Leaves the view; nothing in the base. */
        virtual void closeRequested()                                   {}

        /** A browse button of a page group was clicked; answers whether it was handled. */
        virtual bool browseRequested (bool flag1, bool flag2)           { juce::ignoreUnused (flag1, flag2); return false; }

        /** Fills the area behind the sheet list. */
        virtual void paintSheetListBackground (juce::Graphics&, juce::Rectangle<int> area);

        /** The back button's colour; transparent white asks for the look-and-feel's. */
        virtual juce::Colour getBackButtonColour()                      { return juce::Colour (0x00ffffffu); }

        //==============================================================================
        /** Repaints the component and tells it and every child, recursively, that the look-and-feel
            and the colours changed; stops when the component goes away meanwhile. */
        static void sendFullLookAndFeelChange (juce::Component&);

        /** The font of the sheet list. */
        static juce::Font getListFont();

        SheetListBox* getSheetList() const noexcept                     { return sheetList.get(); }
        LobbyBackButton* getBackButton() const noexcept                 { return backButton.get(); }
        juce::Component* getCurrentSheet() const noexcept               { return currentSheet; }
        int getNumSheets() const noexcept                               { return sheets.size(); }
        juce::Component* getSheet (int index) const noexcept            { return sheets[index]; }
        bool hasFloatingWindowsGuard() const noexcept                   { return floatingWindowsGuard != nullptr; }

        /** Appends a sheet (owned from now on); for the subclasses' createSheets. */
        void addSheet (juce::Component* sheet)                          { sheets.add (sheet); }

        int listWidth = 240;
        bool showTitle = true;
        int headerSize = 60;

        //==============================================================================
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected, bool underMouse) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::MouseCursor getMouseCursorForRow (int row) override;

    private:
        std::unique_ptr<SheetListBox> sheetList;
        juce::OwnedArray<juce::Component> sheets;
        juce::Component* currentSheet = nullptr;
        std::unique_ptr<LobbyBackButton> backButton;
        std::unique_ptr<FloatingWindowsGuard> floatingWindowsGuard;

        ClientWndBase* findClientWindow() const;
        int getListLimit() const;

        JUCE_DECLARE_WEAK_REFERENCEABLE (LobbyViewBase)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyViewBase)
    };
}
